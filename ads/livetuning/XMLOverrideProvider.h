#pragma once

#include "analytics/remoteconfig/IRemoteConfigSubscriber.h"
#include "core/assets/AssetLoadingUtil.h"
#include "engine/object/Component.h"
#include "engine/object/Services.h"
#include "engine/xml/XmlBinding.h"
#include "engine/xml/XmlDocument.h"

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Brisko::Services::LiveTuning
{
class IXMLOverrideSubscriber
{
public:
    virtual ~IXMLOverrideSubscriber() = default;
    virtual void XMLOverrideSubscriber_Init() = 0;
    virtual void OnXMLOverrideUpdated() = 0;
};

// Collects the remote configuration's XML override sets (tag "XML_OVRD", version 1) by target at
// the first remote update, reports each labelled set to telemetry, and patches a configuration
// item with the overrides of its key as it is loaded (LoadStructureXml).
//
// Remote text is data: each set is parsed on its own (a bad set is logged and skipped) with no
// DOCTYPE, within the size, depth and node caps; only known targets are collected.
class XMLOverrideProvider : public engine::Component, public RemoteConfig::IRemoteConfigSubscriber
{
    ENGINE_COMPONENT(XMLOverrideProvider, "Brisko.Services.LiveTuning.XMLOverrideProvider")

public:
    enum class LocalOverridePriority
    {
        Disabled = 0,
        LowPriority = 1,
        HighPriority = 2,
        Exclusive = 3,
    };

    static constexpr const char* kLogTag = "XMLOverrideProvider";
    static constexpr const char* kDefaultParameter = "0001";
    static constexpr const char* kEmptySet = "<OverrideSet></OverrideSet>";
    static constexpr std::size_t kMaxSetBytes = 1024u * 1024u;
    static constexpr int kMaxSetDepth = 64;
    static constexpr std::size_t kMaxSetNodes = 20000;
    static constexpr std::size_t kMaxReasonLength = 512;
    static constexpr engine::ERegistryPolicy kRegistryPolicy = engine::ERegistryPolicy::LastWins;

    // Set on the scene.
    LocalOverridePriority localOverridePriority = LocalOverridePriority::Disabled;
    std::string remoteConfigKey = "XML_OVRD";
    int remoteConfigVersion = 1;
    std::string o_0001 = kEmptySet;
    // The configuration items remote overrides may patch.
    std::set<std::string> KnownOverrideTargets = {"adengagementstructure",
                                                  "GoogleAdMob/GoogleAdMobPlacementSettingsStructure",
                                                  "Rules",
                                                  "AnalyticsEventStructure",
                                                  "AnalyticsEventCatalogue",
                                                  "AnalyticsParameterCatalogue",
                                                  "AppAttributionStructure"};

    static XMLOverrideProvider* Instance() { return engine::Published<XMLOverrideProvider>(); }

    void RemoteConfigSubscriber_Init() override;
    void OnRemoteConfigUpdated(RemoteConfig::RemoteConfigStatus i_eStatus) override;

    bool Subscribe(IXMLOverrideSubscriber* i_subscriber, const std::string& i_tag);
    bool Unsubscribe(IXMLOverrideSubscriber* i_subscriber, const std::string& i_tag);
    [[nodiscard]] const std::vector<engine::xml::XmlElement>* GetOverrideData(const std::string& i_target) const;
    [[nodiscard]] const std::string& GetRemoteConfigKey() const { return remoteConfigKey; }
    [[nodiscard]] bool IsInitialized() const { return m_bIsInitialized; }
    [[nodiscard]] bool HasRemoteConfig() const { return m_bHasRemoteConfig; }

    // The item read into T with the overrides of the key applied; with any failure of a patch or of
    // the patched read, the unpatched item. Nothing when the item cannot be loaded or read.
    template <typename T>
    std::optional<T> LoadStructureXml(Toolbox::AssetUtils::IAssetSource* i_source, const std::string& i_itemName,
                                      const std::string& i_overrideKey, bool i_bUseLocalFile)
    {
        using Toolbox::AssetUtils::AssetLoadingUtil;
        bool bLoaded = false;
        const std::shared_ptr<const engine::TextAsset> asset =
            i_bUseLocalFile
                ? AssetLoadingUtil::LoadAssetFromResourcesFolder<engine::TextAsset>(i_itemName, bLoaded)
                : AssetLoadingUtil::LoadAssetFromAssetSource<engine::TextAsset>(i_source, i_itemName, bLoaded);
        if (!asset)
        {
            return std::nullopt;
        }
        std::optional<T> result;
        const bool bPatched = PatchAndRead(i_overrideKey, asset->Text(),
                                           [&result](const engine::xml::XmlDocument& i_document, std::string& o_error)
                                           {
                                               result = engine::xml::FromXml<T>(i_document, &o_error);
                                               return result.has_value();
                                           });
        if (!bPatched)
        {
            result = engine::xml::FromXml<T>(asset->Text());
        }
        return result;
    }

    // prefix + " => " + suffix on the engine console.
    static void Log(const std::string& i_prefix, const std::string& i_suffix);
    void PreProcessLocal() {}

    // Parses one remote set within the caps; nothing (with the reason) when refused.
    static std::optional<engine::xml::XmlDocument> ParseRemoteSet(const std::string& i_text, std::string& o_error);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    struct XMLOverrideSubscription
    {
        IXMLOverrideSubscriber* m_subscriber = nullptr;
        std::string m_tag;
    };

    using ReadPatched = std::function<bool(const engine::xml::XmlDocument&, std::string&)>;
    bool PatchAndRead(const std::string& i_overrideKey, const std::string& i_text, const ReadPatched& i_read);
    void ReadRemoteOverrides();
    void CollectSet(const std::string& i_key, const std::string& i_text);
    void SendCollectionEvent(const engine::xml::XmlElement& i_root) const;
    void ProcessOverrideTelemetry(engine::xml::XmlElement i_override, bool i_bSuccess, const std::string& i_reason);

    engine::ServiceToken m_publication;
    bool m_bIsInitialized = false;
    bool m_bHasRemoteConfig = false;
    std::vector<XMLOverrideSubscription> m_overrideSubscribers;
    RemoteConfig::RemoteConfigSubscription remoteConfigSubscriber;
    // The parsed sets, kept so that the collected elements stay valid.
    std::vector<std::shared_ptr<engine::xml::XmlDocument>> m_sets;
    std::map<std::string, std::vector<engine::xml::XmlElement>> m_dOverrideListMap;
};
} // namespace Brisko::Services::LiveTuning
