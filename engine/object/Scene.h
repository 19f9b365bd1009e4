#pragma once

#include <string>
#include <vector>

namespace engine
{

class GameObject;

enum class LoadSceneMode
{
    Single = 0,
    Additive = 1,
};

// A value naming one open scene of the current engine; it reads as invalid once the scene is unloaded.
class Scene
{
public:
    Scene() = default;
    explicit Scene(int i_handle) : m_iHandle(i_handle) {}

    bool IsValid() const;
    // Empty texts, -1 and false for an invalid scene.
    std::string name() const;
    std::string path() const;
    int buildIndex() const;
    // False while a requested load has not yet run.
    bool isLoaded() const;
    int rootCount() const;
    std::vector<GameObject*> GetRootGameObjects() const;
    int handle() const { return m_iHandle; }

    bool operator==(const Scene&) const = default;

private:
    int m_iHandle = 0;
};

} // namespace engine
