/*
 * Applies the generic provider aggregator to social platforms, adding login on boot and calls that
 * fan out to all adapters. Adapters must be registered before a fan-out call can reach them, so a
 * listener added earlier is not passed to adapters registered later.
 */
#include "platform/social/SocialGamingPlatformAggregator.h"

namespace Brisko::Services::Platform::SocialGamingPlatform
{
SocialGamingPlatformAggregator::SocialGamingPlatformAggregator()
    : m_services(ServicesFoundation::BriskoServiceIDConstants::NATIVE_SOCIAL_GAMING_PLATFORM)
{
}

void SocialGamingPlatformAggregator::InitTheseSocialGamingPlatforms(
    const ServicesFoundation::ServiceProviderHookList* i_hooks)
{
    // The true argument lets the first adapter initialised become primary if none was set before.
    // That happens after the whole walk, so a login started by this callback may run while there
    // is still no primary.
    m_services.InitTheseProviders(i_hooks, true,
                                  [](ISocialGamingPlatform& i_platform)
                                  {
                                      if (i_platform.SocialGamingPlatform_ShouldThisLogInOnBoot())
                                      {
                                          i_platform.SocialGamingPlatform_LogIn();
                                      }
                                  });
}

void SocialGamingPlatformAggregator::SocialGamingPlatform_RegisterListener(
    ISocialGamingPlatformListener* i_listener) const
{
    m_services.ForEachAdapter([i_listener](ISocialGamingPlatform& i_platform)
                              { i_platform.SocialGamingPlatform_RegisterListener(i_listener); });
}

void SocialGamingPlatformAggregator::SocialGamingPlatform_UnregisterListener(
    ISocialGamingPlatformListener* i_listener) const
{
    // Covers the same registered adapters as registration does, whether or not they were
    // initialised.
    m_services.ForEachAdapter([i_listener](ISocialGamingPlatform& i_platform)
                              { i_platform.SocialGamingPlatform_UnregisterListener(i_listener); });
}

void SocialGamingPlatformAggregator::SocialGamingPlatform_OnAppBootStart() const
{
    // No check for initialisation is made, so an adapter must cope with this call even if its Init
    // was skipped.
    m_services.ForEachAdapter([](ISocialGamingPlatform& i_platform)
                              { i_platform.SocialGamingPlatform_OnAppBootStart(); });
}

void SocialGamingPlatformAggregator::SocialGamingPlatform_Process(float i_seconds) const
{
    m_services.ForEachAdapter([i_seconds](ISocialGamingPlatform& i_platform)
                              { i_platform.SocialGamingPlatform_Process(i_seconds); });
}
} // namespace Brisko::Services::Platform::SocialGamingPlatform
