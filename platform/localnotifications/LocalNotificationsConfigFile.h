/*
 * Holds a notifications configuration bound from XML and answers lookups by id. Groups own their
 * notification configs by value, and separate vectors own the resource files, colours and
 * vibration patterns. Settings carry ids as strings rather than pointers, so an item is found by
 * passing its id to the config file object. The lookup maps hold raw pointers into those vectors,
 * which ties their validity to the lists staying in place. Callers get const pointers and
 * references into storage the config object owns, so they must not outlive it.
 */
#pragma once

#include "core/toolbox/utils/ColourUtils.h"
#include "engine/xml/XmlBinding.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Brisko::Services::LocalNotifications
{
// Common base of the items that can be filed by id. GetID returns by value, so every call makes a
// new string; keep the result if it is needed more than once.
class IIDable
{
public:
    virtual ~IIDable() = default;
    [[nodiscard]] virtual std::string GetID() const = 0;
};

struct GeneralSettings
{
    // Stays -1 when nothing writes a value, and the getter passes that on unchecked, so callers
    // have to handle it.
    int32_t m_numericID = -1;
    std::string m_channelID;
    std::string m_channelGroupID;
    // Signed 64-bit seconds: the type accepts a negative offset, and zero is the default.
    int64_t m_scheduledTimeOffsetInSec = 0;
    std::string m_onClickAnalyticsEventID;

    [[nodiscard]] int32_t GetNumericID() const { return m_numericID; }
    [[nodiscard]] const std::string& GetChannelID() const { return m_channelID; }
    [[nodiscard]] const std::string& GetChannelGroupID() const { return m_channelGroupID; }
    [[nodiscard]] int64_t GetScheduledTimeOffsetInSec() const { return m_scheduledTimeOffsetInSec; }

    static void DescribeXml(engine::xml::Schema<GeneralSettings>& io_schema);
};

struct MessageSettings
{
    std::string m_title;
    std::string m_headsUpText;
    std::string m_message;
    std::string m_backgroundColourID;
    std::string m_bigIconResName;
    std::string m_smallIconResName;

    [[nodiscard]] const std::string& GetTitle() const { return m_title; }
    [[nodiscard]] const std::string& GetHeadsUpText() const { return m_headsUpText; }
    [[nodiscard]] const std::string& GetMessage() const { return m_message; }
    [[nodiscard]] const std::string& GetBackgroundColourID() const { return m_backgroundColourID; }
    [[nodiscard]] const std::string& GetBigIconResName() const { return m_bigIconResName; }
    [[nodiscard]] const std::string& GetSmallIconResName() const { return m_smallIconResName; }

    static void DescribeXml(engine::xml::Schema<MessageSettings>& io_schema);
};

struct SoundSettings
{
    // Held as an id string, not a pointer, so a filled value does not prove that a resource with
    // that id exists.
    std::string m_resFileID;
    [[nodiscard]] const std::string& GetResFileID() const { return m_resFileID; }
    static void DescribeXml(engine::xml::Schema<SoundSettings>& io_schema);
};

struct LightSettings
{
    std::string m_colourID;
    [[nodiscard]] const std::string& GetColourID() const { return m_colourID; }
    static void DescribeXml(engine::xml::Schema<LightSettings>& io_schema);
};

struct VibrationSettings
{
    std::string m_patternID;
    [[nodiscard]] const std::string& GetPatternID() const { return m_patternID; }
    static void DescribeXml(engine::xml::Schema<VibrationSettings>& io_schema);
};

struct LocalNotifActionEntry
{
    // Optional, so an entry without this value can be told from one whose value is an empty
    // string; test it before dereferencing.
    std::optional<std::string> m_actionID;
    std::optional<std::string> m_data;
    static void DescribeXml(engine::xml::Schema<LocalNotifActionEntry>& io_schema);
};

struct ActionSettings
{
    std::vector<LocalNotifActionEntry> m_actionsList;
    [[nodiscard]] const std::vector<LocalNotifActionEntry>& GetActionsList() const { return m_actionsList; }
    static void DescribeXml(engine::xml::Schema<ActionSettings>& io_schema);
};

struct CustomParam
{
    std::string m_ID;
    std::string m_type;
    std::string m_value;
    static void DescribeXml(engine::xml::Schema<CustomParam>& io_schema);
};

// One configuration entry; a child element that is absent stays none.
struct LocalNotificationConfig : IIDable
{
    std::string m_ID;
    // Off by default: a config whose flag is never written reports itself as not enabled.
    bool m_bEnabled = false;
    std::optional<GeneralSettings> m_generalSettings;
    std::optional<MessageSettings> m_messageSettings;
    std::optional<SoundSettings> m_soundSettings;
    std::optional<LightSettings> m_lightsSettings;
    std::optional<VibrationSettings> m_vibSettings;
    std::optional<ActionSettings> m_actionSettings;
    // Has no accessor, unlike the settings above, and is read directly. None and a present but
    // empty list are different states.
    std::optional<std::vector<CustomParam>> m_customParamList;

    [[nodiscard]] std::string GetID() const override { return m_ID; }
    [[nodiscard]] bool IsEnabled() const { return m_bEnabled; }
    [[nodiscard]] const GeneralSettings* GetGeneralSettings() const { return Ptr(m_generalSettings); }
    [[nodiscard]] const MessageSettings* GetMessageSettings() const { return Ptr(m_messageSettings); }
    [[nodiscard]] const SoundSettings* GetSoundSettings() const { return Ptr(m_soundSettings); }
    [[nodiscard]] const LightSettings* GetLightSettings() const { return Ptr(m_lightsSettings); }
    [[nodiscard]] const VibrationSettings* GetVibrationSettings() const { return Ptr(m_vibSettings); }
    [[nodiscard]] const ActionSettings* GetActionSettings() const { return Ptr(m_actionSettings); }

    static void DescribeXml(engine::xml::Schema<LocalNotificationConfig>& io_schema);

private:
    // Turns an optional into a pointer without copying: the address of the contained value, or
    // null for none. The pointer leads into this config, so it dies with the config or when that
    // optional is reset. Callers must test for null before reading a settings block.
    template <typename T>
    static const T* Ptr(const std::optional<T>& i_value)
    {
        return i_value ? &*i_value : nullptr;
    }
};

struct LocalNotifGroup : IIDable
{
    std::string m_ID;
    std::string m_nameLocStrID;
    // Configs are stored by value, so adding to this list can move them and leave earlier pointers
    // to them dangling.
    std::vector<LocalNotificationConfig> m_localNotifList;

    [[nodiscard]] std::string GetID() const override { return m_ID; }
    [[nodiscard]] const std::vector<LocalNotificationConfig>& GetLocalNotifList() const { return m_localNotifList; }
    static void DescribeXml(engine::xml::Schema<LocalNotifGroup>& io_schema);
};

struct ResourceFile : IIDable
{
    std::string m_ID;
    std::string m_resName;

    [[nodiscard]] std::string GetID() const override { return m_ID; }
    [[nodiscard]] const std::string& GetResName() const { return m_resName; }
    static void DescribeXml(engine::xml::Schema<ResourceFile>& io_schema);
};

struct ResourceFileList
{
    std::vector<ResourceFile> m_soundFileList;
    [[nodiscard]] const std::vector<ResourceFile>& GetFullResFileList() const { return m_soundFileList; }
    static void DescribeXml(engine::xml::Schema<ResourceFileList>& io_schema);
};

// A named colour; the hex text is parsed on first use, white when it does not read.
struct ColourRef : IIDable
{
    std::string m_ID;
    std::string m_colourHex;

    [[nodiscard]] std::string GetID() const override { return m_ID; }
    [[nodiscard]] Toolbox::Utils::Colour GetColourVal() const;
    static void DescribeXml(engine::xml::Schema<ColourRef>& io_schema);

private:
    // Mutable so that the const GetColourVal can keep its parsed result, since lookups hand out
    // const pointers. No lock guards it, so a first call is a write even though the method is
    // const.
    mutable std::optional<Toolbox::Utils::Colour> m_colourVal;
};

// A vibration pattern: a sequence of millisecond counts and ids of other patterns, expanded
// once against the file's patterns.
struct VibrationPatternTemplate : IIDable
{
    // The expanded sequence stops growing at this many entries, and only this many texts are read.
    static constexpr std::size_t MAX_EXPANDED_ENTRIES = 256;

    std::string m_ID;
    // The unexpanded texts, kept apart from the numeric result, so a reader of this field still
    // sees ids where the result holds only milliseconds.
    std::optional<std::vector<std::string>> m_vibPauseSequenceStrs;

    [[nodiscard]] std::string GetID() const override { return m_ID; }
    // None until expanded.
    [[nodiscard]] const std::optional<std::vector<int64_t>>& GetVibPauseSequenceInMS() const
    {
        return m_vibPauseSequenceInMS;
    }
    // i_patternsByID maps each id to its pattern; this pattern may be among them.
    void CreateActualVibPauseSequence(const std::map<std::string, const VibrationPatternTemplate*>& i_patternsByID);

    static void DescribeXml(engine::xml::Schema<VibrationPatternTemplate>& io_schema);

private:
    // Filled by CreateActualVibPauseSequence, which is not const. It therefore cannot be called
    // through the const pointers of an id map; expansion has to go through the owning, non-const
    // list.
    std::optional<std::vector<int64_t>> m_vibPauseSequenceInMS;
};

// The notifications configuration asset. The id maps are built on the first lookup; for a
// repeated id the last item wins.
class LocalNotificationsConfigFile
{
public:
    static constexpr const char* ASSET_NAME = "LocalNotificationsStructure.bytes";

    LocalNotificationsConfigFile() = default;
    // Copying is written out because memberwise copying would leave the new object's maps pointing
    // into i_other's vectors, and those pointers would dangle once i_other was destroyed.
    LocalNotificationsConfigFile(const LocalNotificationsConfigFile& i_other);
    // Assignment has the same concern, and also replaces this object's own lists, so pointers
    // obtained from earlier lookups must not be kept across it.
    LocalNotificationsConfigFile& operator=(const LocalNotificationsConfigFile& i_other);
    // Moving can be defaulted: a moved vector hands over its buffer, so the elements keep their
    // addresses and the moved maps still point at the right items.
    LocalNotificationsConfigFile(LocalNotificationsConfigFile&&) = default;
    LocalNotificationsConfigFile& operator=(LocalNotificationsConfigFile&&) = default;
    ~LocalNotificationsConfigFile() = default;

    // Not const, like the other lookups, because the first one may have to build the maps.
    // Concurrent first lookups on one object therefore need outside synchronisation.
    [[nodiscard]] const LocalNotificationConfig* GetNotifConfigByID(const std::string& i_id);
    [[nodiscard]] const ResourceFile* GetResourceFileInfoByID(const std::string& i_id);
    [[nodiscard]] const ColourRef* GetColourSettingByID(const std::string& i_id);
    [[nodiscard]] const VibrationPatternTemplate* GetVibrationPatternTemplateByID(const std::string& i_id);
    // Returns the live map, not a copy. It has one entry per id across all groups: if two groups
    // each file a config with the id "daily", the map holds one "daily" entry.
    [[nodiscard]] const std::map<std::string, const LocalNotificationConfig*>& GetLocalNotifConfigDict();

    static void DescribeXml(engine::xml::Schema<LocalNotificationsConfigFile>& io_schema);

    // The public lists own the items. Finish filling them before the first lookup; growing a list
    // later can reallocate it and invalidate the map pointers.
    std::vector<LocalNotifGroup> m_localNotifGroupList;
    ResourceFileList m_resources;
    std::vector<ColourRef> m_colourList;
    std::vector<VibrationPatternTemplate> m_vibrationPatternTemplates;

private:
    template <typename T>
    using IDMap = std::map<std::string, const T*>;

    void Prep();
    // Works for a T with GetID. The map keeps addresses of items in i_list, so the argument must
    // be the member list itself and never a temporary copy.
    template <typename T>
    static void ConvertIDableListToDict(const std::vector<T>& i_list, IDMap<T>& io_map);
    // The map comes in by reference, so entries filed during the call are visible to the search
    // that follows.
    template <typename T>
    const T* GetIDableFromDict(const std::string& i_id, const IDMap<T>& i_map);

    IDMap<LocalNotifGroup> m_notifGroupsByID;
    IDMap<LocalNotificationConfig> m_notifsByID;
    IDMap<ResourceFile> m_resourceFileByID;
    IDMap<ColourRef> m_coloursByID;
    // Has the map type CreateActualVibPauseSequence takes, so it must be filled before patterns
    // that name other patterns are expanded.
    IDMap<VibrationPatternTemplate> m_vibPatternsByID;
    // Records that the maps are built. It is not tied to the public lists, so editing a list does
    // not clear it.
    bool m_bPrepped = false;
};
} // namespace Brisko::Services::LocalNotifications
