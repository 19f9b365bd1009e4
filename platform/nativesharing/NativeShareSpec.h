#pragma once

#include "platform/nativesharing/ENativeShareDestination.h"
#include "platform/nativesharing/NativeShareContent.h"

#include <map>
#include <memory>
#include <set>
#include <string>

namespace Brisko::Services::Platform::NativeSharing
{
// One share: the action's title, the only destinations offered when the share is strict
// (empty otherwise) and the content per destination. Valid once GENERIC content is present.
class NativeShareSpec
{
public:
    using DestinationSet = std::set<ENativeShareDestination>;
    using ContentPtr = std::shared_ptr<NativeShareContent>;
    using ContentMap = std::map<ENativeShareDestination, ContentPtr>;

    void SetSharingActionTitle(const std::string& i_title) { m_sharingActionTitle = i_title; }
    void SetStrictDestinationSet(DestinationSet i_set) { m_strictDestinationSet = std::move(i_set); }
    // Missing content is ignored; else it is added or replaces that destination's content.
    void SetContentForDestination(ENativeShareDestination i_eDestination, ContentPtr i_content);

    [[nodiscard]] bool HasContentForDestination(ENativeShareDestination i_eDestination) const;
    [[nodiscard]] bool HasContent() const { return HasContentForDestination(ENativeShareDestination::GENERIC); }
    [[nodiscard]] bool IsValid() const { return HasContent(); }

    [[nodiscard]] const std::string& GetSharingActionTitle() const { return m_sharingActionTitle; }
    [[nodiscard]] const DestinationSet& GetStrictDestinationSet() const { return m_strictDestinationSet; }
    [[nodiscard]] const ContentMap& GetContentByDestination() const { return m_contentByDestination; }
    // The content for the destination, or null.
    [[nodiscard]] ContentPtr GetContentForDestination(ENativeShareDestination i_eDestination) const;

private:
    std::string m_sharingActionTitle;
    DestinationSet m_strictDestinationSet;
    ContentMap m_contentByDestination;
};
} // namespace Brisko::Services::Platform::NativeSharing
