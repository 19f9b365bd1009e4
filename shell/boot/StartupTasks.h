#pragma once

#include "engine/routine/Routine.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine
{
class Component;
}

enum class StartupTaskStatus : int
{
    CantBeLoaded = 0,
    CanBeLoaded = 1,
    Loading = 2,
    Loaded = 3,
};

// One step of the boot: a routine that may start once every task it depends on has loaded.
class StartupTask
{
public:
    using TaskRoutine = std::function<engine::Routine()>;

    // Every dependency gets this task as a child; a task without dependencies can load at once.
    StartupTask(std::string i_name, TaskRoutine i_loadTask, const std::vector<StartupTask*>& i_dependencies);
    StartupTask(const StartupTask&) = delete;
    StartupTask& operator=(const StartupTask&) = delete;

    StartupTaskStatus Status() const { return m_status; }
    const std::string& DebugTaskName() const { return m_name; }

    // Loading, the task's routine to its end, then Loaded.
    engine::Routine StartTask();
    // On Loaded, each child drops this parent and can load once it has none left.
    void UpdateTaskStatus(StartupTaskStatus i_eStatus);
    void AddChild(StartupTask* i_child) { m_childTasks.push_back(i_child); }
    void RemoveParent(const StartupTask* i_parent);
    int NumberOfParents() const { return static_cast<int>(m_parentTasks.size()); }

private:
    std::string m_name;
    StartupTaskStatus m_status = StartupTaskStatus::CantBeLoaded;
    TaskRoutine m_loadTask;
    std::vector<StartupTask*> m_childTasks;
    std::vector<StartupTask*> m_parentTasks;
};

// The boot's tasks, in list order.
class StartupTasks
{
public:
    // The new task, kept by the list; dependencies must be tasks of this list.
    StartupTask& Add(std::string i_name, StartupTask::TaskRoutine i_loadTask,
                     const std::vector<StartupTask*>& i_dependencies = {});
    // Starts on the component every task that can load; true once every task has loaded.
    bool Update(engine::Component& io_runner);
    // "{name}, " for every task loading.
    std::string DebugGetLoadingTasksText() const;
    const std::vector<std::unique_ptr<StartupTask>>& Tasks() const { return m_tasks; }
    const StartupTask* Find(const std::string& i_name) const;

private:
    std::vector<std::unique_ptr<StartupTask>> m_tasks;
};
