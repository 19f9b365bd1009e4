/*
 * Stores and finds share content per destination, keeping null out of the map so that a found
 * entry always holds content.
 */
#include "platform/nativesharing/NativeShareSpec.h"

#include <utility>

namespace Brisko::Services::Platform::NativeSharing
{
void NativeShareSpec::SetContentForDestination(ENativeShareDestination i_eDestination, ContentPtr i_content)
{
    // A null leaves earlier content in place rather than erasing it; there is no way to remove an
    // entry here.
    if (i_content)
    {
        m_contentByDestination[i_eDestination] = std::move(i_content);
    }
}

bool NativeShareSpec::HasContentForDestination(ENativeShareDestination i_eDestination) const
{
    return GetContentForDestination(i_eDestination) != nullptr;
}

NativeShareSpec::ContentPtr NativeShareSpec::GetContentForDestination(ENativeShareDestination i_eDestination) const
{
    const auto found = m_contentByDestination.find(i_eDestination);
    return found != m_contentByDestination.end() ? found->second : nullptr;
}
} // namespace Brisko::Services::Platform::NativeSharing
