/*
 * Runs named boot tasks in dependency order. Tasks hold raw pointers both ways, to the parents
 * they still wait for and to their children; a finishing task removes itself from its children's
 * lists, and a child with no parent left becomes ready. StartupTasks owns the tasks, and its
 * Update has to be called repeatedly, since each pass starts only what is ready by then.
 */
#include "shell/boot/StartupTasks.h"

#include "engine/object/Component.h"

#include <algorithm>

StartupTask::StartupTask(std::string i_name, TaskRoutine i_loadTask, const std::vector<StartupTask*>& i_dependencies)
    : m_name(std::move(i_name)), m_loadTask(std::move(i_loadTask))
{
    // Dependencies must be non-null and not yet loaded: a parent notifies its children when it
    // loads, so one that had loaded earlier would leave this task waiting.
    for (StartupTask* parent : i_dependencies)
    {
        m_parentTasks.push_back(parent);
        parent->AddChild(this);
    }
    m_status = m_parentTasks.empty() ? StartupTaskStatus::CanBeLoaded : StartupTaskStatus::CantBeLoaded;
}

engine::Routine StartupTask::StartTask()
{
    m_status = StartupTaskStatus::Loading;
    if (m_loadTask)
    {
        co_await m_loadTask();
    }
    UpdateTaskStatus(StartupTaskStatus::Loaded);
}

void StartupTask::UpdateTaskStatus(StartupTaskStatus i_eStatus)
{
    m_status = i_eStatus;
    if (i_eStatus != StartupTaskStatus::Loaded)
    {
        return;
    }
    for (StartupTask* child : m_childTasks)
    {
        // A child without parents may already be loading or loaded, so its status must not be set
        // back to CanBeLoaded.
        if (child->NumberOfParents() == 0)
        {
            continue;
        }
        child->RemoveParent(this);
        if (child->NumberOfParents() == 0)
        {
            child->m_status = StartupTaskStatus::CanBeLoaded;
        }
    }
}

void StartupTask::RemoveParent(const StartupTask* i_parent)
{
    std::erase(m_parentTasks, i_parent);
}

StartupTask& StartupTasks::Add(std::string i_name, StartupTask::TaskRoutine i_loadTask,
                               const std::vector<StartupTask*>& i_dependencies)
{
    // Holding the tasks by pointer keeps the returned reference, and the raw pointers between
    // tasks, valid while the vector grows.
    return *m_tasks.emplace_back(
        std::make_unique<StartupTask>(std::move(i_name), std::move(i_loadTask), i_dependencies));
}

bool StartupTasks::Update(engine::Component& io_runner)
{
    int loaded = 0;
    for (const std::unique_ptr<StartupTask>& task : m_tasks)
    {
        if (task->Status() == StartupTaskStatus::CanBeLoaded)
        {
            io_runner.StartCoroutine(task->StartTask());
        }
        // The status is read again after the start, so a task that has finished by then counts in
        // this same pass. An empty list compares 0 with 0 and gives true.
        if (task->Status() == StartupTaskStatus::Loaded)
        {
            ++loaded;
        }
    }
    return loaded == static_cast<int>(m_tasks.size());
}

std::string StartupTasks::DebugGetLoadingTasksText() const
{
    std::string text;
    for (const std::unique_ptr<StartupTask>& task : m_tasks)
    {
        if (task->Status() == StartupTaskStatus::Loading)
        {
            text += task->DebugTaskName() + ", ";
        }
    }
    return text;
}

const StartupTask* StartupTasks::Find(const std::string& i_name) const
{
    const auto found = std::find_if(m_tasks.begin(), m_tasks.end(),
                                    [&i_name](const std::unique_ptr<StartupTask>& i_task)
                                    { return i_task->DebugTaskName() == i_name; });
    return found == m_tasks.end() ? nullptr : found->get();
}
