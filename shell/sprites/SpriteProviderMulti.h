#pragma once

#include "shell/sprites/ISpriteProvider.h"

#include <string>
#include <vector>

namespace Quellmoor::Toolbox::SpriteProviderUtils
{

// One group of providers, asked in registration order. Loaded while it holds a provider it loaded.
// Holds the providers by pointer: each provider removes itself before it goes away.
class SpriteProviderMulti : public ISpriteProvider
{
public:
    explicit SpriteProviderMulti(std::string i_sID) : m_id(std::move(i_sID)) {}

    // Loads a provider that is not loaded yet, and then counts the group as loaded.
    void AddProvider(ISpriteProvider* i_provider);
    // Unloads the provider when loaded and removes it; an emptied group is no longer loaded.
    void RemoveProvider(ISpriteProvider* i_provider);
    // The first provider whose id equals the id exactly, as RemoveProvider(provider) removes it.
    void RemoveProvider(const std::string& i_sID);

    std::string GetID() const override { return m_id; }
    ESpriteProviderState GetState() const override { return m_eState; }
    void LoadSprites() override;
    void UnloadSprites() override;
    // The first non-null answer of the providers in registration order.
    engine::SpriteRef GetSprite(const std::string& i_sID) const override;

    const std::vector<ISpriteProvider*>& Providers() const { return m_providers; }

private:
    std::string m_id;
    ESpriteProviderState m_eState = ESpriteProviderState::NotLoaded;
    std::vector<ISpriteProvider*> m_providers;
};

} // namespace Quellmoor::Toolbox::SpriteProviderUtils
