/*
 * Maps the notification configuration XML onto objects and answers look-ups by id. The schema
 * functions tie element and attribute names to fields. The first look-up runs Prep, which indexes
 * the loaded lists by id and expands the vibration patterns into numbers; later look-ups only read
 * the maps. Those maps hold pointers into the lists, which is why copying a file leaves them out.
 */
#include "platform/localnotifications/LocalNotificationsConfigFile.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string_view>

namespace Brisko::Services::LocalNotifications
{
namespace
{
// A decimal 64-bit integer with optional surrounding white space and an optional sign.
std::optional<int64_t> ParseInt64(std::string_view i_text)
{
    // The cast is needed because isspace is undefined for negative char values.
    const auto isBlank = [](char i_c) { return std::isspace(static_cast<unsigned char>(i_c)) != 0; };
    while (!i_text.empty() && isBlank(i_text.front()))
    {
        i_text.remove_prefix(1);
    }
    while (!i_text.empty() && isBlank(i_text.back()))
    {
        i_text.remove_suffix(1);
    }
    // from_chars accepts a leading minus but not a plus, so the plus is removed by hand: " +250 "
    // gives 250.
    if (!i_text.empty() && i_text.front() == '+')
    {
        i_text.remove_prefix(1);
        // Without this test "+-5" would lose its plus and be read as -5.
        if (!i_text.empty() && i_text.front() == '-')
        {
            return std::nullopt;
        }
    }
    int64_t value = 0;
    const char* end = i_text.data() + i_text.size();
    const auto [ptr, ec] = std::from_chars(i_text.data(), end, value);
    // The whole text has to be used up, so "12ms" is rejected because parsing stops at the m. A
    // number beyond 64 bits fails through the error code.
    if (i_text.empty() || ec != std::errc() || ptr != end)
    {
        return std::nullopt;
    }
    return value;
}
} // namespace

void GeneralSettings::DescribeXml(engine::xml::Schema<GeneralSettings>& io_schema)
{
    // The quoted names are what the XML files contain, so changing one here stops existing files
    // from loading that value. The same holds for the other schema functions.
    io_schema.Attribute("NumericID", &GeneralSettings::m_numericID)
        .Attribute("ChannelID", &GeneralSettings::m_channelID)
        .Attribute("ChannelGroupID", &GeneralSettings::m_channelGroupID)
        .Attribute("ScheduledTimeOffsetInSec", &GeneralSettings::m_scheduledTimeOffsetInSec)
        .Attribute("OnClickAnalyticsEventID", &GeneralSettings::m_onClickAnalyticsEventID);
}

void MessageSettings::DescribeXml(engine::xml::Schema<MessageSettings>& io_schema)
{
    io_schema.Attribute("Title", &MessageSettings::m_title)
        .Attribute("HeadsUpText", &MessageSettings::m_headsUpText)
        .Attribute("Message", &MessageSettings::m_message)
        .Attribute("BackgroundColourID", &MessageSettings::m_backgroundColourID)
        .Attribute("BigIconResName", &MessageSettings::m_bigIconResName)
        .Attribute("SmallIconResName", &MessageSettings::m_smallIconResName);
}

void SoundSettings::DescribeXml(engine::xml::Schema<SoundSettings>& io_schema)
{
    // The value is an id into the sound files of the resource list, not a file name; the manager
    // resolves it when it builds a notification.
    io_schema.Attribute("ResID", &SoundSettings::m_resFileID);
}

void LightSettings::DescribeXml(engine::xml::Schema<LightSettings>& io_schema)
{
    io_schema.Attribute("ColourID", &LightSettings::m_colourID);
}

void VibrationSettings::DescribeXml(engine::xml::Schema<VibrationSettings>& io_schema)
{
    io_schema.Attribute("PatternID", &VibrationSettings::m_patternID);
}

void LocalNotifActionEntry::DescribeXml(engine::xml::Schema<LocalNotifActionEntry>& io_schema)
{
    io_schema.Attribute("ID", &LocalNotifActionEntry::m_actionID).Attribute("Data", &LocalNotifActionEntry::m_data);
}

void ActionSettings::DescribeXml(engine::xml::Schema<ActionSettings>& io_schema)
{
    // The first name is the enclosing element, the second the element repeated for each entry.
    io_schema.Array("ActionList", "Action", &ActionSettings::m_actionsList);
}

void CustomParam::DescribeXml(engine::xml::Schema<CustomParam>& io_schema)
{
    io_schema.Attribute("ID", &CustomParam::m_ID)
        .Attribute("Type", &CustomParam::m_type)
        .Attribute("Value", &CustomParam::m_value);
}

void LocalNotificationConfig::DescribeXml(engine::xml::Schema<LocalNotificationConfig>& io_schema)
{
    io_schema.Attribute("ID", &LocalNotificationConfig::m_ID)
        .Attribute("Enabled", &LocalNotificationConfig::m_bEnabled)
        .Element("General", &LocalNotificationConfig::m_generalSettings)
        .Element("Message", &LocalNotificationConfig::m_messageSettings)
        .Element("Sound", &LocalNotificationConfig::m_soundSettings)
        .Element("Lights", &LocalNotificationConfig::m_lightsSettings)
        .Element("Vibration", &LocalNotificationConfig::m_vibSettings)
        .Element("Actions", &LocalNotificationConfig::m_actionSettings)
        .Array("CustomParams", "Param", &LocalNotificationConfig::m_customParamList);
}

void LocalNotifGroup::DescribeXml(engine::xml::Schema<LocalNotifGroup>& io_schema)
{
    io_schema.Attribute("ID", &LocalNotifGroup::m_ID)
        .Attribute("GroupLocNameID", &LocalNotifGroup::m_nameLocStrID)
        .Array("LocalNotifList", "LocalNotification", &LocalNotifGroup::m_localNotifList);
}

void ResourceFile::DescribeXml(engine::xml::Schema<ResourceFile>& io_schema)
{
    io_schema.Attribute("ID", &ResourceFile::m_ID).Attribute("ResName", &ResourceFile::m_resName);
}

void ResourceFileList::DescribeXml(engine::xml::Schema<ResourceFileList>& io_schema)
{
    io_schema.Array("SoundFiles", "ResourceFile", &ResourceFileList::m_soundFileList);
}

// The hex text is parsed on the first call and the result is kept, even though the method is
// const; later calls return the stored colour.
Toolbox::Utils::Colour ColourRef::GetColourVal() const
{
    if (!m_colourVal)
    {
        m_colourVal = Toolbox::Utils::ColourUtils::CreateColourFromHex(std::string_view(m_colourHex));
    }
    return *m_colourVal;
}

void ColourRef::DescribeXml(engine::xml::Schema<ColourRef>& io_schema)
{
    io_schema.Attribute("ID", &ColourRef::m_ID).Attribute("Hex", &ColourRef::m_colourHex);
}

// Builds the list of numbers from texts that are either numbers or ids of other patterns. With A
// as "100", "50" already expanded, a pattern "0", "A", "200" becomes 0, 100, 50, 200. A pattern
// that has not been expanded yet adds nothing, so file order matters, and a text that is neither
// id nor number is skipped.
void VibrationPatternTemplate::CreateActualVibPauseSequence(
    const std::map<std::string, const VibrationPatternTemplate*>& i_patternsByID)
{
    std::vector<int64_t> sequence;
    if (m_vibPauseSequenceStrs)
    {
        std::size_t textsRead = 0;
        for (const std::string& text : *m_vibPauseSequenceStrs)
        {
            // Two limits apply: the number of texts read, which ends the loop even when they add
            // nothing, and the number of entries produced.
            if (textsRead++ == MAX_EXPANDED_ENTRIES || sequence.size() == MAX_EXPANDED_ENTRIES)
            {
                break;
            }
            const auto found = i_patternsByID.find(text);
            // Ids are tried before numbers, so a pattern whose id is "100" wins over the number
            // 100.
            if (found != i_patternsByID.end() && found->second != nullptr)
            {
                // This pattern's own list is the one being built, not yet stored.
                const std::vector<int64_t> appended =
                    found->second == this ? sequence
                                          : found->second->m_vibPauseSequenceInMS.value_or(std::vector<int64_t>());
                // The test at the top of the loop guarantees that at least one entry is free, so
                // this cannot wrap. The list to append is a copy, since inserting a vector's own
                // range into itself is not allowed. A pattern "10", "20" followed by its own id
                // gives 10, 20, 10, 20.
                const std::size_t room = MAX_EXPANDED_ENTRIES - sequence.size();
                sequence.insert(sequence.end(), appended.begin(),
                                appended.begin() + static_cast<std::ptrdiff_t>(std::min(room, appended.size())));
            }
            else if (const std::optional<int64_t> number = ParseInt64(text))
            {
                sequence.push_back(*number);
            }
        }
    }
    // Stored only when complete. Without any texts an empty list is stored, so the pattern still
    // counts as expanded.
    m_vibPauseSequenceInMS = std::move(sequence);
}

void VibrationPatternTemplate::DescribeXml(engine::xml::Schema<VibrationPatternTemplate>& io_schema)
{
    io_schema.Attribute("ID", &VibrationPatternTemplate::m_ID)
        .Array("VibPauseSequence", "i", &VibrationPatternTemplate::m_vibPauseSequenceStrs);
}

// Copies the loaded lists but not the maps or the prepared flag. Copied maps would point into the
// other file's lists; this way the copy builds its own on first look-up.
LocalNotificationsConfigFile::LocalNotificationsConfigFile(const LocalNotificationsConfigFile& i_other)
    : m_localNotifGroupList(i_other.m_localNotifGroupList), m_resources(i_other.m_resources),
      m_colourList(i_other.m_colourList), m_vibrationPatternTemplates(i_other.m_vibrationPatternTemplates)
{
}

// The copy is made first and then moved in, so the maps are not copied here either. The temporary
// has to select a move assignment, or this operator would call itself without end.
LocalNotificationsConfigFile& LocalNotificationsConfigFile::operator=(const LocalNotificationsConfigFile& i_other)
{
    if (this != &i_other)
    {
        *this = LocalNotificationsConfigFile(i_other);
    }
    return *this;
}

void LocalNotificationsConfigFile::DescribeXml(engine::xml::Schema<LocalNotificationsConfigFile>& io_schema)
{
    io_schema.Root("LocalNotificationsConfigFile")
        .Array("LocalNotifGroupList", "LocalNotifGroup", &LocalNotificationsConfigFile::m_localNotifGroupList)
        .Element("ResourceFileList", &LocalNotificationsConfigFile::m_resources)
        .Array("ColourList", "Colour", &LocalNotificationsConfigFile::m_colourList)
        .Array("VibrationPatternList", "VibrationPattern", &LocalNotificationsConfigFile::m_vibrationPatternTemplates);
}

// Stores the address of each item, so the list must not grow, shrink or be replaced while the map
// is in use. When an id occurs twice, the later item wins.
template <typename T>
void LocalNotificationsConfigFile::ConvertIDableListToDict(const std::vector<T>& i_list, IDMap<T>& io_map)
{
    for (const T& item : i_list)
    {
        io_map[item.GetID()] = &item;
    }
}

// The map is passed by reference, so entries that Prep adds inside this call are visible to the
// search that follows.
template <typename T>
const T* LocalNotificationsConfigFile::GetIDableFromDict(const std::string& i_id, const IDMap<T>& i_map)
{
    Prep();
    const auto found = i_map.find(i_id);
    return found != i_map.end() ? found->second : nullptr;
}

// Runs its work once, on the first look-up. Changes made to the lists after that are not indexed.
void LocalNotificationsConfigFile::Prep()
{
    if (m_bPrepped)
    {
        return;
    }
    ConvertIDableListToDict(m_localNotifGroupList, m_notifGroupsByID);
    // Notifications from the groups share one map, so an id repeated in a later group replaces the
    // earlier entry.
    for (const LocalNotifGroup& group : m_localNotifGroupList)
    {
        ConvertIDableListToDict(group.m_localNotifList, m_notifsByID);
    }
    ConvertIDableListToDict(m_resources.m_soundFileList, m_resourceFileByID);
    ConvertIDableListToDict(m_colourList, m_coloursByID);
    ConvertIDableListToDict(m_vibrationPatternTemplates, m_vibPatternsByID);
    // The pattern map has to be complete before this loop, because expansion looks up other
    // patterns in it. The patterns are changed in place, which keeps the stored addresses valid.
    for (VibrationPatternTemplate& pattern : m_vibrationPatternTemplates)
    {
        pattern.CreateActualVibPauseSequence(m_vibPatternsByID);
    }
    m_bPrepped = true;
}

// Returns a pointer into this file's own lists, or null for an unknown id; the same goes for the
// three look-ups below.
const LocalNotificationConfig* LocalNotificationsConfigFile::GetNotifConfigByID(const std::string& i_id)
{
    return GetIDableFromDict(i_id, m_notifsByID);
}

const ResourceFile* LocalNotificationsConfigFile::GetResourceFileInfoByID(const std::string& i_id)
{
    return GetIDableFromDict(i_id, m_resourceFileByID);
}

const ColourRef* LocalNotificationsConfigFile::GetColourSettingByID(const std::string& i_id)
{
    return GetIDableFromDict(i_id, m_coloursByID);
}

const VibrationPatternTemplate* LocalNotificationsConfigFile::GetVibrationPatternTemplateByID(const std::string& i_id)
{
    return GetIDableFromDict(i_id, m_vibPatternsByID);
}

const std::map<std::string, const LocalNotificationConfig*>& LocalNotificationsConfigFile::GetLocalNotifConfigDict()
{
    // Needed because a caller may ask for the whole map before making any look-up, when it would
    // still be empty.
    Prep();
    return m_notifsByID;
}
} // namespace Brisko::Services::LocalNotifications
