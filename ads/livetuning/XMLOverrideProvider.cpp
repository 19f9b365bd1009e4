/*
 * Brings XML overrides from remote configuration to the items they patch. Start subscribes to the
 * remote configuration; the first update parses the sets, files their entries by target in
 * m_dOverrideListMap and then notifies the subscribers. Later, LoadStructureXml calls
 * PatchAndRead, which runs the entries of one key through XMLMerger on a fresh parse of the item's
 * text. The map holds handles into the documents owned by m_sets, so the two members must be kept
 * in step. An item loaded before the first update finds no entries and is read as it is.
 */
#include "ads/livetuning/XMLOverrideProvider.h"

#include "ads/livetuning/XMLMerger.h"
#include "analytics/remoteconfig/FirebaseRemoteConfigProvider.h"
#include "analytics/telemetry/Analytics.h"
#include "analytics/telemetry/TelemetryEvent.h"
#include "core/toolbox/logging/BriskoLogger.h"
#include "engine/kits/firebase/FirebaseRemoteConfigKit.h"
#include "engine/log/Console.h"

#include <algorithm>
#include <exception>

namespace Brisko::Services::LiveTuning
{
using engine::xml::XmlDocument;
using engine::xml::XmlElement;
using RemoteConfig::FirebaseRemoteConfigProvider;
using Toolbox::Logging::BriskoLogger;

namespace
{
// An empty attribute is reported like a missing one.
std::string OrUnknown(const XmlElement& i_element, const char* i_attribute)
{
    const std::string value = i_element.Attribute(i_attribute).value_or(std::string());
    return value.empty() ? std::string("unknown") : value;
}

// Elements and their depth below the root, counted without recursion.
bool WithinCaps(const XmlElement& i_root, int i_maxDepth, std::size_t i_maxNodes, std::string& o_error)
{
    // The root counts as depth 1, so a cap of 64 allows 63 levels below it. The walk follows
    // pugixml nodes, so text nodes count towards both caps as well as elements.
    std::vector<std::pair<pugi::xml_node, int>> pending{{i_root.Node(), 1}};
    std::size_t nodes = 0;
    while (!pending.empty())
    {
        const auto [node, depth] = pending.back();
        pending.pop_back();
        // Counted as a node is taken from the stack: with a cap of 20000 the walk stops at node
        // 20001, however many are still pending.
        if (++nodes > i_maxNodes)
        {
            o_error = "too many nodes";
            return false;
        }
        if (depth > i_maxDepth)
        {
            o_error = "nested too deep";
            return false;
        }
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
        {
            pending.emplace_back(child, depth + 1);
        }
    }
    return true;
}
} // namespace

void XMLOverrideProvider::Log(const std::string& i_prefix, const std::string& i_suffix)
{
    engine::Console::Log(i_prefix + " => " + i_suffix);
}

void XMLOverrideProvider::Awake()
{
    m_publication = engine::Publish<XMLOverrideProvider>(this);
}

void XMLOverrideProvider::Start()
{
    // Subscribe and Unsubscribe return false until the flag below is set, so other components have
    // to subscribe after this Start has run.
    RemoteConfigSubscriber_Init();
    m_bIsInitialized = true;
}

void XMLOverrideProvider::OnDestroy()
{
    // The provider may already be gone at teardown, so it is looked up again and not assumed to
    // exist. While it lives, it must drop its subscription to this object.
    if (FirebaseRemoteConfigProvider* provider = FirebaseRemoteConfigProvider::Instance())
    {
        provider->RemoteConfigUnsubscribe(this);
    }
}

void XMLOverrideProvider::RemoteConfigSubscriber_Init()
{
    // The subscription carries the key and version that ReadRemoteOverrides later uses to rebuild
    // the key prefix, so these fields should not change after Start.
    remoteConfigSubscriber = {this, remoteConfigKey, remoteConfigVersion};
    if (FirebaseRemoteConfigProvider* provider = FirebaseRemoteConfigProvider::Instance())
    {
        provider->RemoteConfigSubscribe(remoteConfigSubscriber, {{kDefaultParameter, o_0001}});
    }
}

void XMLOverrideProvider::OnRemoteConfigUpdated(RemoteConfig::RemoteConfigStatus)
{
    // Later updates are ignored. Collecting again would append the same entries to the map a
    // second time, and an "AddAttribute" applied twice fails, which would drop the patches of that
    // item.
    if (m_bHasRemoteConfig)
    {
        return;
    }
    // Set before the notifications: a subscriber that joins during one is not in the copied list,
    // but Subscribe sees the flag and calls it at once, so it is still told.
    m_bHasRemoteConfig = true;
    // "Exclusive" leaves the remote sets unread, yet the subscribers below are notified all the
    // same.
    if (localOverridePriority != LocalOverridePriority::Exclusive)
    {
        ReadRemoteOverrides();
    }
    // A copy: a subscriber may subscribe or leave from its notification.
    const std::vector<XMLOverrideSubscription> subscribers = m_overrideSubscribers;
    for (const XMLOverrideSubscription& subscription : subscribers)
    {
        subscription.m_subscriber->OnXMLOverrideUpdated();
    }
}

void XMLOverrideProvider::ReadRemoteOverrides()
{
    FirebaseRemoteConfigProvider* provider = FirebaseRemoteConfigProvider::Instance();
    if (provider == nullptr)
    {
        return;
    }
    const std::shared_ptr<engine::kits::firebase::IFirebaseRemoteConfigKit> kit =
        engine::kits::firebase::FirebaseRemoteConfigKit::Get();
    std::vector<std::string> keys =
        kit->GetKeysByPrefix(provider->RemoteConfigPrefix(this, remoteConfigKey, remoteConfigVersion));
    // Descending order makes the smallest key apply last, so it wins when two sets modify the same
    // attribute. The comparison is textual: a key ending in "_9" comes before one ending in "_10".
    std::sort(keys.begin(), keys.end(), std::greater<>());
    for (const std::string& key : keys)
    {
        // Each set on its own: a bad one is logged and skipped, the others still count.
        try
        {
            CollectSet(key, kit->GetValue(key).StringValue());
        }
        catch (const std::exception& e)
        {
            BriskoLogger::LogWarningFmt(kLogTag, "Skipped the override set '{0}': {1}", key, e.what());
        }
    }
}

std::optional<XmlDocument> XMLOverrideProvider::ParseRemoteSet(const std::string& i_text, std::string& o_error)
{
    // Checked before parsing, so that an oversized text costs no parse; exactly 1048576 bytes
    // still pass. Depth and node count need the parsed tree and follow below.
    if (i_text.size() > kMaxSetBytes)
    {
        o_error = "larger than the size cap";
        return std::nullopt;
    }
    std::optional<XmlDocument> document = XmlDocument::Parse(i_text, &o_error);
    if (document && !WithinCaps(document->Root(), kMaxSetDepth, kMaxSetNodes, o_error))
    {
        return std::nullopt;
    }
    return document;
}

void XMLOverrideProvider::CollectSet(const std::string& i_key, const std::string& i_text)
{
    std::string error;
    std::optional<XmlDocument> parsed = ParseRemoteSet(i_text, error);
    if (!parsed)
    {
        BriskoLogger::LogWarningFmt(kLogTag, "Skipped the override set '{0}': {1}", i_key, error);
        return;
    }
    // Held on the heap so that the document stays in place when m_sets grows; the entries stored
    // below point into it.
    auto document = std::make_shared<XmlDocument>(std::move(*parsed));
    const XmlElement root = document->Root();
    // Sent before the entries are looked at, so a labelled set is reported even when its targets
    // are all unknown.
    SendCollectionEvent(root);
    for (const XmlElement& entry : root.ChildElements())
    {
        const std::string target = entry.Attribute("target").value_or(std::string());
        if (target.empty())
        {
            continue;
        }
        if (!KnownOverrideTargets.contains(target))
        {
            BriskoLogger::LogWarningFmt(kLogTag, "Skipped an override for the unknown target '{0}' in '{1}'.", target,
                                        i_key);
            continue;
        }
        // Entries of a target pile up in the order of the sets and, within a set, of the document.
        // PatchAndRead applies them in this order.
        m_dOverrideListMap[target].push_back(entry);
    }
    m_sets.push_back(std::move(document));
}

void XMLOverrideProvider::SendCollectionEvent(const XmlElement& i_root) const
{
    const std::string label = i_root.Attribute("label").value_or(std::string());
    if (label.empty())
    {
        return;
    }
    if (auto event = Telemetry::Analytics::MakeEvent("xml_update_collection"))
    {
        event->Add("label", label).Add("version", OrUnknown(i_root, "version")).Send();
    }
}

void XMLOverrideProvider::ProcessOverrideTelemetry(XmlElement i_override, bool i_bSuccess, const std::string& i_reason)
{
    const std::string target = i_override.Attribute("target").value_or(std::string());
    // Patches run again at each load of an item, so success is reported once per override, with
    // the mark kept on the element itself. Failures carry no mark and are reported each time.
    if (target.empty() || (i_bSuccess && i_override.Attribute("TelemetrySent") == "Sent"))
    {
        return;
    }
    if (auto event = Telemetry::Analytics::MakeEvent("xml_updated"))
    {
        // The reason may carry element XML: bounded so that a remote set cannot blow up an event.
        event->Add("target", target)
            .Add("label", OrUnknown(i_override, "label"))
            .Add("version", OrUnknown(i_override, "version"))
            .Add("success", i_bSuccess)
            .Add("reason", i_reason.substr(0, kMaxReasonLength))
            .Send();
    }
    if (i_bSuccess)
    {
        // i_override is a handle passed by value; the mark lands in the document owned by m_sets
        // and so outlasts this call.
        i_override.SetAttribute("TelemetrySent", "Sent");
    }
}

bool XMLOverrideProvider::PatchAndRead(const std::string& i_overrideKey, const std::string& i_text,
                                       const ReadPatched& i_read)
{
    const std::vector<XmlElement>* overrides = GetOverrideData(i_overrideKey);
    // Remembers the entry in progress for the handler below. After the loop it still names the
    // last entry, so a failed read is reported against that one; without overrides it stays empty
    // and no event is sent.
    std::optional<XmlElement> current;
    try
    {
        std::string error;
        // Parsed anew for each call, so a failure halfway through the patches spoils just this
        // copy and the caller still has the original text.
        std::optional<XmlDocument> document = XmlDocument::Parse(i_text, &error);
        if (!document)
        {
            throw std::invalid_argument(error);
        }
        if (overrides != nullptr)
        {
            for (const XmlElement& entry : *overrides)
            {
                current = entry;
                XMLMerger::ProcessOverride(*document, entry);
                ProcessOverrideTelemetry(entry, true, "");
            }
        }
        if (!i_read(*document, error))
        {
            throw std::invalid_argument(error);
        }
        return true;
    }
    catch (const std::exception& e)
    {
        BriskoLogger::LogWarningFmt(kLogTag, "Using '{0}' without its overrides: {1}", i_overrideKey, e.what());
        if (current)
        {
            ProcessOverrideTelemetry(*current, false, e.what());
        }
        // Tells LoadStructureXml to read the unpatched text. One failing entry thereby discards
        // the patches of the others for this key too.
        return false;
    }
}

bool XMLOverrideProvider::Subscribe(IXMLOverrideSubscriber* i_subscriber, const std::string& i_tag)
{
    if (!m_bIsInitialized || i_subscriber == nullptr)
    {
        return false;
    }
    // Subscriber and tag together form the identity: repeating a pair returns true without a
    // second notification, while one subscriber under two tags is notified twice.
    const bool bPresent = std::any_of(m_overrideSubscribers.begin(), m_overrideSubscribers.end(),
                                      [&](const XMLOverrideSubscription& i_entry)
                                      { return i_entry.m_subscriber == i_subscriber && i_entry.m_tag == i_tag; });
    if (!bPresent)
    {
        m_overrideSubscribers.push_back({i_subscriber, i_tag});
        // A late subscriber has missed the update, so it is called here, before Subscribe returns.
        if (m_bHasRemoteConfig)
        {
            i_subscriber->OnXMLOverrideUpdated();
        }
    }
    return true;
}

bool XMLOverrideProvider::Unsubscribe(IXMLOverrideSubscriber* i_subscriber, const std::string& i_tag)
{
    if (!m_bIsInitialized)
    {
        return false;
    }
    const auto found = std::find_if(m_overrideSubscribers.begin(), m_overrideSubscribers.end(),
                                    [&](const XMLOverrideSubscription& i_entry)
                                    { return i_entry.m_subscriber == i_subscriber && i_entry.m_tag == i_tag; });
    if (found == m_overrideSubscribers.end())
    {
        return false;
    }
    m_overrideSubscribers.erase(found);
    return true;
}

// Null means no override for the target. The pointer survives the adding of further targets,
// because std::map does not move its values.
const std::vector<XmlElement>* XMLOverrideProvider::GetOverrideData(const std::string& i_target) const
{
    const auto found = m_dOverrideListMap.find(i_target);
    return found != m_dOverrideListMap.end() ? &found->second : nullptr;
}
} // namespace Brisko::Services::LiveTuning
