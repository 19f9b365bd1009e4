/*
 * Checks the mapping between XML text and C++ objects in both directions. Each bound type lists
 * its members in a schema, as attributes, elements, lists or text, and FromXml and ToXml work from
 * that description. Reading yields an optional, which is empty on failure, with the reason in an
 * error string if one is passed. The tests read a fixture file, write and reread objects, and feed
 * in malformed or refused documents, so the default member values and the equality operators below
 * are part of what is tested.
 */
#include "engine/xml/XmlBinding.h"

#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace
{

using engine::xml::EEnumCase;
using engine::xml::Schema;

enum class EAdType
{
    Invalid = -1,
    Banner = 0,
    Interstitial = 1,
    Reward = 2,
};

// The argument's value is unused; its type alone selects this overload.
const engine::text::EnumTable<EAdType>& GetEnumTable(EAdType)
{
    // Built on the first call and shared afterwards, so the returned reference stays valid.
    static const engine::text::EnumTable<EAdType> s_table{{"Invalid", EAdType::Invalid},
                                                          {"Banner", EAdType::Banner},
                                                          {"Interstitial", EAdType::Interstitial},
                                                          {"Reward", EAdType::Reward}};
    return s_table;
}

struct Reward
{
    std::string m_type;
    std::string m_id;
    int m_amount = 0;
    // Memberwise equality lets the tests compare whole objects, nested lists included. A new
    // member joins the comparison by itself, but must be added to DescribeXml to survive a round
    // trip.
    bool operator==(const Reward&) const = default;
    static void DescribeXml(Schema<Reward>& s)
    {
        s.Root("Reward")
            .Attribute("Type", &Reward::m_type)
            .Attribute("ID", &Reward::m_id)
            .Attribute("Amount", &Reward::m_amount);
    }
};

struct PlatformSettings
{
    std::string m_platformID = "Unknown";
    // Optional, so that a missing attribute can be told from an empty one.
    std::optional<std::string> m_placementID;
    bool operator==(const PlatformSettings&) const = default;
    static void DescribeXml(Schema<PlatformSettings>& s)
    {
        s.Attribute("PlatformID", &PlatformSettings::m_platformID)
            .Attribute("AdPlacementID", &PlatformSettings::m_placementID);
    }
};

struct AdInfo
{
    std::string m_ID;
    EAdType m_eAdType = EAdType::Invalid;
    bool m_bEnabled = false;
    double m_reloadTime = 0;
    double m_claimTimeout = 10;
    // The largest int, kept when the attribute is absent.
    int m_limitPerSession = 2147483647;
    std::string m_note;
    std::vector<Reward> m_rewards;
    // An absent list and a present but empty one are different values here, unlike m_rewards,
    // where both give an empty vector.
    std::optional<std::vector<PlatformSettings>> m_platforms;
    std::vector<std::string> m_tags;
    std::optional<Reward> m_bonus;
    bool operator==(const AdInfo&) const = default;
    static void DescribeXml(Schema<AdInfo>& s)
    {
        // Names match in any case for this member; the option belongs to the binding, not to the
        // enum, and ExactEnum below leaves it out.
        s.Attribute("ID", &AdInfo::m_ID)
            .Attribute("AdType", &AdInfo::m_eAdType, {EEnumCase::IgnoreCase})
            .Attribute("Enabled", &AdInfo::m_bEnabled)
            .Attribute("ReloadTime", &AdInfo::m_reloadTime)
            .Attribute("ClaimTimeout", &AdInfo::m_claimTimeout)
            .Attribute("LimitPerSession", &AdInfo::m_limitPerSession)
            .Element("Note", &AdInfo::m_note)
            .Array("RewardList", "Reward", &AdInfo::m_rewards)
            .Array("AdInfoPlatformSettingsList", "AdInfoPlatformSettings", &AdInfo::m_platforms)
            .Array("Tags", "Tag", &AdInfo::m_tags)
            .Element("Bonus", &AdInfo::m_bonus);
    }
};

struct Parameter
{
    std::string m_name;
    bool m_bOptional = false;
    bool operator==(const Parameter&) const = default;
    static void DescribeXml(Schema<Parameter>& s)
    {
        // The name is the element's own text, beside an attribute on the same element.
        s.Text(&Parameter::m_name).Attribute("Optional", &Parameter::m_bOptional);
    }
};

struct AdGroup
{
    std::string m_ID;
    bool m_bEnabled = false;
    std::vector<Parameter> m_parameters;
    std::vector<AdInfo> m_ads;
    bool operator==(const AdGroup&) const = default;
    static void DescribeXml(Schema<AdGroup>& s)
    {
        s.Attribute("ID", &AdGroup::m_ID)
            .Attribute("Enabled", &AdGroup::m_bEnabled)
            .Array("Parameters", "Parameter", &AdGroup::m_parameters)
            .Array("AdList", "AdInfo", &AdGroup::m_ads);
    }
};

struct Config
{
    std::string m_name;
    bool operator==(const Config&) const = default;
    static void DescribeXml(Schema<Config>& s) { s.Attribute("Name", &Config::m_name); }
};

struct Structure
{
    std::vector<AdGroup> m_groups;
    float m_scale = 1.0f;
    std::vector<Config> m_configs;
    bool operator==(const Structure&) const = default;
    static void DescribeXml(Schema<Structure>& s)
    {
        // Groups sit inside an AdGroupList wrapper, while Config elements stand directly under the
        // root, with no wrapper.
        s.Root("AdEngagementStructure")
            .Array("AdGroupList", "AdGroup", &Structure::m_groups)
            .Element("Scale", &Structure::m_scale)
            .Repeated("Config", &Structure::m_configs);
    }
};

std::string ReadFixture(const std::string& i_name)
{
    // Binary mode keeps line endings as they are in the file. A file that cannot be opened gives
    // an empty string, which then fails to parse as malformed.
    std::ifstream file(std::string(SKILLET_TEST_FIXTURES) + "/xml/" + i_name, std::ios::binary);
    std::stringstream buffer;
    buffer << file.rdbuf();
    return buffer.str();
}

TEST(XmlBinding, ReadsNestedConfigWithDefaultsAndValueForms)
{
    std::string error;
    const std::optional<Structure> read = engine::xml::FromXml<Structure>(ReadFixture("engagement.xml"), &error);
    // Must be an ASSERT, as the code below dereferences the result.
    ASSERT_TRUE(read) << error;

    ASSERT_EQ(read->m_groups.size(), 2u);
    const AdGroup& group = read->m_groups[0];
    EXPECT_EQ(group.m_ID, "Rewarded");
    EXPECT_TRUE(group.m_bEnabled); // "1"
    EXPECT_EQ(group.m_parameters, (std::vector<Parameter>{{"MeasureId_LEVEL", true}, {"MeasureId_GOLD", false}}));

    ASSERT_EQ(group.m_ads.size(), 2u);
    const AdInfo& prestige = group.m_ads[0];
    EXPECT_EQ(prestige.m_eAdType, EAdType::Reward); // "reward", names ignoring case
    EXPECT_TRUE(prestige.m_bEnabled);
    EXPECT_DOUBLE_EQ(prestige.m_reloadTime, 30.5);
    EXPECT_DOUBLE_EQ(prestige.m_claimTimeout, 10); // absent: construction default
    EXPECT_EQ(prestige.m_limitPerSession, 3);      // " +3 "
    // Blanks around and inside element text are kept, while the number above is read despite the
    // blanks around it.
    EXPECT_EQ(prestige.m_note, "  keep  my blanks ");
    // Covers a negative amount and the largest int.
    EXPECT_EQ(prestige.m_rewards, (std::vector<Reward>{{"Gold", "g", -5}, {"Gems", "x", 2147483647}}));
    ASSERT_TRUE(prestige.m_platforms);
    EXPECT_EQ(*prestige.m_platforms, (std::vector<PlatformSettings>{{"Android", "a1"}}));
    // An empty Tag element keeps its place in the list as an empty string.
    EXPECT_EQ(prestige.m_tags, (std::vector<std::string>{"first", "", "third"}));
    EXPECT_FALSE(prestige.m_bonus);

    const AdInfo& store = group.m_ads[1];
    EXPECT_EQ(store.m_eAdType, EAdType::Banner); // "BANNER"
    EXPECT_FALSE(store.m_bEnabled);              // "0"
    EXPECT_FALSE(store.m_platforms);             // optional list absent stays absent
    EXPECT_TRUE(store.m_rewards.empty());
    EXPECT_EQ(store.m_limitPerSession, 2147483647);

    // Enabled is false and both lists are empty, the same as the construction defaults.
    EXPECT_EQ(read->m_groups[1], (AdGroup{"Empty", false, {}, {}}));
    EXPECT_FLOAT_EQ(read->m_scale, 0.25f);
    EXPECT_EQ(read->m_configs, (std::vector<Config>{{"A"}, {"B"}}));
}

TEST(XmlBinding, WrittenTextReadsBackToTheSameObject)
{
    Structure original;
    // 0.1 has no exact binary form, so the written digits must be enough to recover the same
    // float.
    original.m_scale = 0.1f;
    // The ID holds characters that must be escaped in an attribute, and the parameter name has
    // outer blanks that must not be trimmed.
    AdGroup group{"G & <\"quoted\">", true, {{" spaced name ", true}}, {}};
    AdInfo ad;
    // XML readers may turn a raw line break in an attribute into a space, so it has to be written
    // in an escaped form to come back.
    ad.m_ID = "line\nbreak 'apos'";
    ad.m_eAdType = EAdType::Interstitial;
    ad.m_bEnabled = true;
    ad.m_reloadTime = 1.0 / 3.0;
    // Far beyond the range of float, so the value must pass through as a double.
    ad.m_claimTimeout = 1e300;
    // Written as a subtraction because 2147483648 does not fit in an int before the minus sign is
    // applied.
    ad.m_limitPerSession = -2147483647 - 1;
    // Text made of blanks alone must not be dropped as layout between tags.
    ad.m_note = "   ";
    // One reward with default values must come back as one entry, not as an empty list.
    ad.m_rewards = {{"", "", 0}};
    ad.m_platforms.emplace(); // present but empty: must stay present
    ad.m_tags = {"", "x"};
    ad.m_bonus = Reward{"Gold", "b", 7};
    // The second ad has default values throughout, so its platform list is absent next to the
    // first ad's empty one.
    group.m_ads = {ad, AdInfo{}};
    original.m_groups = {group};
    original.m_configs = {{"only"}};

    const std::string text = engine::xml::ToXml(original);
    std::string error;
    const std::optional<Structure> read = engine::xml::FromXml<Structure>(text, &error);
    ASSERT_TRUE(read) << error << "\n" << text;
    EXPECT_EQ(*read, original) << text;
    EXPECT_TRUE(read->m_groups[0].m_ads[0].m_platforms);
    EXPECT_FALSE(read->m_groups[0].m_ads[1].m_platforms);
}

TEST(XmlBinding, FloatsSurviveWriting)
{
    // Includes the largest finite magnitude, the smallest normal value, 2 to the power 24 and
    // negative zero.
    for (const float value : {0.1f, 1e20f, -3.4028235e38f, 1.17549435e-38f, 16777216.0f, -0.0f})
    {
        Structure original;
        original.m_scale = value;
        const std::optional<Structure> read = engine::xml::FromXml<Structure>(engine::xml::ToXml(original));
        ASSERT_TRUE(read);
        // Exact equality on purpose: a value that is merely close means digits were lost in
        // writing.
        EXPECT_EQ(read->m_scale, value);
        // Negative zero equals zero, so the comparison above cannot notice a lost sign.
        EXPECT_EQ(std::signbit(read->m_scale), std::signbit(value));
    }
}

struct ExactEnum
{
    EAdType m_eType = EAdType::Invalid;
    std::uint32_t m_count = 0;
    std::int64_t m_big = 0;
    static void DescribeXml(Schema<ExactEnum>& s)
    {
        s.Root("E")
            .Attribute("Type", &ExactEnum::m_eType)
            .Attribute("Count", &ExactEnum::m_count)
            .Attribute("Big", &ExactEnum::m_big);
    }
};

TEST(XmlBinding, ValueFormsTable)
{
    // Each row sets a single attribute. The others are absent and keep their defaults, so the
    // result depends on that one value.
    struct Case
    {
        const char* m_text;
        bool m_bOk;
    };
    // Enums accept a name or a number, with outer blanks ignored. Integers are tried at the edges
    // of their type: 4294967295 is the largest 32-bit unsigned value, and 9223372036854775808 is
    // one above the largest signed 64-bit value. An empty value is an error, not zero.
    const Case cases[] = {
        {R"(<E Type="Reward"/>)", true},
        {R"(<E Type=" Reward "/>)", true},
        {R"(<E Type="reward"/>)", false}, // exact-case member
        {R"(<E Type="2"/>)", true},
        {R"(<E Type="Rewarded"/>)", false},
        {R"(<E Count="4294967295"/>)", true},
        {R"(<E Count="-1"/>)", false},
        {R"(<E Big="-9223372036854775808"/>)", true},
        {R"(<E Big="9223372036854775808"/>)", false},
        {R"(<E Big="1.0"/>)", false},
        {R"(<E Big=""/>)", false},
        {R"(<E Big="+-1"/>)", false},
    };
    for (const Case& c : cases)
    {
        std::string error;
        const std::optional<ExactEnum> read = engine::xml::FromXml<ExactEnum>(c.m_text, &error);
        EXPECT_EQ(read.has_value(), c.m_bOk) << c.m_text << " -> " << error;
    }
    // The table shows just that "2" is accepted; this shows which enumerator it becomes.
    EXPECT_EQ(engine::xml::FromXml<ExactEnum>(R"(<E Type="2"/>)")->m_eType, EAdType::Reward);
}

TEST(XmlBinding, BadInputFailsCleanlyWithAReason)
{
    struct Case
    {
        const char* m_text;
        const char* m_errorPart;
    };
    // The second text need only occur somewhere in the error. Errors give a path to the bad value,
    // with list items counted from zero and attributes marked by @, as in AdGroup[0]/@Enabled.
    // Numbers take a point and not a comma, infinity is refused, and an empty Scale element is an
    // error, although leaving the element out keeps the default.
    const Case cases[] = {
        {"<Other/>", "expected <AdEngagementStructure>"},
        {"<AdEngagementStructure><AdGroupList>", "malformed"},
        {"", "malformed"},
        {"<AdEngagementStructure/><AdEngagementStructure/>", "more than one root"},
        {"<AdEngagementStructure><AdGroupList><AdGroup Enabled=\"yes\"/></AdGroupList></AdEngagementStructure>",
         "AdEngagementStructure/AdGroupList/AdGroup[0]/@Enabled: 'yes'"},
        {"<AdEngagementStructure><AdGroupList><AdGroup><AdList><AdInfo "
         "LimitPerSession=\"2147483648\"/></AdList></AdGroup>"
         "</AdGroupList></AdEngagementStructure>",
         "@LimitPerSession"},
        {"<AdEngagementStructure><Scale>1,5</Scale></AdEngagementStructure>", "Scale: '1,5'"},
        {"<AdEngagementStructure><Scale>inf</Scale></AdEngagementStructure>", "Scale"},
        {"<AdEngagementStructure><Scale/></AdEngagementStructure>", "Scale"},
        {"<AdEngagementStructure><AdGroupList><AdGroup><AdList><AdInfo AdType=\"Rewarded\"/></AdList></AdGroup>"
         "</AdGroupList></AdEngagementStructure>",
         "@AdType"},
    };
    for (const Case& c : cases)
    {
        std::string error;
        // One bad value deep in the tree fails the whole read, with no partly filled object
        // returned.
        EXPECT_FALSE(engine::xml::FromXml<Structure>(c.m_text, &error)) << c.m_text;
        EXPECT_NE(error.find(c.m_errorPart), std::string::npos) << c.m_text << " -> " << error;
    }
}

TEST(XmlBinding, DoctypeIsRefusedAndNothingIsExpandedOrFetched)
{
    const std::string secretPath = std::string(SKILLET_TEST_FIXTURES) + "/xml/external_secret.txt";
    // Covers a declaration with an external entity, one naming an external DTD, one after a
    // comment and a processing instruction, one in lower case and one inside the root element.
    const std::string documents[] = {
        ReadFixture("billion_laughs.xml"),
        "<?xml version=\"1.0\"?><!DOCTYPE Reward [<!ENTITY xxe SYSTEM \"file://" + secretPath +
            "\">]><Reward Type=\"&xxe;\" ID=\"x\" Amount=\"1\"/>",
        "<!DOCTYPE Reward SYSTEM \"http://127.0.0.1:1/reward.dtd\"><Reward Type=\"a\" ID=\"x\" Amount=\"1\"/>",
        "<!-- lead --><?pi x?><!DOCTYPE Reward><Reward Type=\"a\" ID=\"x\" Amount=\"1\"/>",
        "<!doctype Reward><Reward Type=\"a\" ID=\"x\" Amount=\"1\"/>",
        "<Reward Type=\"a\" ID=\"x\" Amount=\"1\"><!DOCTYPE Reward></Reward>",
    };
    for (const std::string& text : documents)
    {
        std::string error;
        EXPECT_FALSE(engine::xml::FromXml<Reward>(text, &error)) << text;
        EXPECT_FALSE(error.empty());
        // Errors can quote the offending value, as with 'yes' above, so the message is searched
        // for file contents as well.
        EXPECT_EQ(error.find("SECRET-MARKER"), std::string::npos);
        // The plain parser must refuse the text too, not just the binding built on it.
        EXPECT_FALSE(engine::xml::XmlDocument::Parse(text)) << text;
    }
    std::string error;
    engine::xml::XmlDocument::Parse(ReadFixture("billion_laughs.xml"), &error);
    EXPECT_NE(error.find("DOCTYPE"), std::string::npos) << error;

    // Without a declaration an entity reference is plain text, never resolved.
    const std::optional<Reward> plain =
        engine::xml::FromXml<Reward>(R"(<Reward Type="&lol9;&amp;" ID="x" Amount="1"/>)");
    ASSERT_TRUE(plain);
    // The predefined &amp; is still decoded, while the unknown name stays as written.
    EXPECT_EQ(plain->m_type, "&lol9;&");
}

struct Owner
{
    // No equality operator is declared here, because comparing the pointers would compare
    // addresses. The test compares the pointed-to rewards.
    std::unique_ptr<Reward> m_reward;
    std::optional<std::vector<std::string>> m_names;
    static void DescribeXml(Schema<Owner>& s)
    {
        s.Root("Owner").Element("Reward", &Owner::m_reward).Repeated("Name", &Owner::m_names);
    }
};

TEST(XmlBinding, PointerAndOptionalRepeatedMembers)
{
    const std::optional<Owner> empty = engine::xml::FromXml<Owner>("<Owner/>");
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->m_reward, nullptr);
    EXPECT_FALSE(empty->m_names);

    // The two Name elements are split by another element, yet are gathered into one list in
    // document order.
    const std::optional<Owner> full =
        engine::xml::FromXml<Owner>(R"(<Owner><Name>a</Name><Reward Amount="4"/><Name>b</Name></Owner>)");
    ASSERT_TRUE(full);
    ASSERT_NE(full->m_reward, nullptr);
    EXPECT_EQ(full->m_reward->m_amount, 4);
    EXPECT_EQ(full->m_names, (std::vector<std::string>{"a", "b"}));

    const std::optional<Owner> again = engine::xml::FromXml<Owner>(engine::xml::ToXml(*full));
    ASSERT_TRUE(again);
    // Reading allocates a new Reward, so the contents are compared and not the pointers.
    EXPECT_EQ(*again->m_reward, *full->m_reward);
    EXPECT_EQ(again->m_names, full->m_names);
}

// A type described from outside, and a nested member whose construction value is not the
// nested type's own default.
struct Holder
{
    Reward m_reward{"Preset", "p", 9};
};

} // namespace

// A specialization cannot be declared inside the unnamed namespace, so that is closed before it
// and reopened after. Holder itself needs no DescribeXml member this way.
template <>
struct engine::xml::XmlDescription<Holder>
{
    static void Describe(Schema<Holder>& s) { s.Root("Holder").Element("Reward", &Holder::m_reward); }
};

namespace
{

TEST(XmlBinding, PresentNestedElementMakesANewObject)
{
    const std::optional<Holder> absent = engine::xml::FromXml<Holder>("<Holder/>");
    ASSERT_TRUE(absent);
    // With no Reward element, the value set by Holder's initializer stays.
    EXPECT_EQ(absent->m_reward, (Reward{"Preset", "p", 9}));

    const std::optional<Holder> present = engine::xml::FromXml<Holder>(R"(<Holder><Reward Amount="1"/></Holder>)");
    ASSERT_TRUE(present);
    // The element gives just Amount. Type and ID come from a fresh Reward and are empty, not
    // "Preset" and "p", so the preset is replaced and not merged.
    EXPECT_EQ(present->m_reward, (Reward{"", "", 1}));
}

} // namespace
