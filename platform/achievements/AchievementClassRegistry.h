#pragma once

#include "engine/nrbf/NrbfCodec.h"
#include "platform/achievements/Achievement.h"

#include <concepts>
#include <memory>
#include <optional>
#include <string_view>
#include <typeindex>
#include <vector>

namespace Brisko::Services::Platform::NativeAchievements
{
// The game's stored achievement kinds: the only classes an achievement in a file may be. A game
// registers each of its kinds once, before its collections are saved or loaded.
class AchievementClassRegistry
{
public:
    struct Kind
    {
        std::type_index m_type;
        const engine::nrbf::ClassLayout* m_layout;
        AchievementPtr (*m_make)();
        void (*m_write)(engine::nrbf::Writer&, const Achievement&, std::int32_t);
        bool (*m_read)(engine::nrbf::Reader&, const engine::nrbf::Value&, Achievement&);
    };

    template <class T>
    requires std::derived_from<T, Achievement> && engine::nrbf::StoredClass<T>
    static void Register()
    {
        Add(Kind{typeid(T), &engine::nrbf::LayoutOf<T>(), [] { return AchievementPtr(std::make_shared<T>()); },
                 [](engine::nrbf::Writer& io_writer, const Achievement& i_value, std::int32_t i_id)
                 { engine::nrbf::Codec<T>::WriteRecord(io_writer, static_cast<const T&>(i_value), i_id); },
                 [](engine::nrbf::Reader& io_reader, const engine::nrbf::Value& i_value, Achievement& o_value)
                 { return engine::nrbf::Codec<T>::Read(io_reader, i_value, static_cast<T&>(o_value)); }});
    }

    // A copy of the registered kinds, in registration order.
    [[nodiscard]] static std::vector<Kind> Kinds();
    // The kind of exactly this dynamic type, or nothing.
    [[nodiscard]] static std::optional<Kind> Find(const std::type_index& i_type);

private:
    // A type registered again keeps its first entry.
    static void Add(const Kind& i_kind);
};
} // namespace Brisko::Services::Platform::NativeAchievements
