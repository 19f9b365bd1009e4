#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Brisko::GameFeatures::InstantMessagingSystem
{
// Static string-keyed message bus. Handlers run synchronously on the sender's thread (the main
// thread): first those added with callFirst, the newest of them first, then the others in the
// order they were added.
class InstantMessageSystem
{
public:
    // Base of message arguments; senders derive their own. A message may carry null.
    class Parameters
    {
    public:
        virtual ~Parameters() = default;
    };

    // A handler with an identity: two handlers are equal when they call the same method on the
    // same target, so a later RemoveListener with an equal handler finds the registered one.
    class InstantMessageListener
    {
    public:
        using Function = std::function<bool(Parameters*)>;

        InstantMessageListener() = default;

        // Handler bound to a member function: identity = (object, method).
        template <auto Method, typename C>
        static InstantMessageListener Bind(C* i_target)
        {
            if (i_target == nullptr)
            {
                return {};
            }
            return InstantMessageListener(i_target, &MethodKey<Method>::ms_key,
                                          [i_target](Parameters* i_params) { return (i_target->*Method)(i_params); });
        }

        // Handler bound to a free function: identity = the function.
        template <bool (*Function_)(Parameters*)>
        static InstantMessageListener FromFunction()
        {
            return InstantMessageListener(nullptr, &MethodKey<Function_>::ms_key, Function_);
        }

        // Handler with an explicit identity (target, key) for callables of other shapes.
        InstantMessageListener(const void* i_target, const void* i_methodKey, Function i_function)
            : m_target(i_target), m_methodKey(i_methodKey), m_function(std::move(i_function))
        {
        }

        // What handler equality compares: the target and the method.
        struct Identity
        {
            const void* m_target = nullptr;
            const void* m_methodKey = nullptr;
            bool operator==(const Identity&) const = default;
        };

        [[nodiscard]] bool IsNull() const { return !m_function; }
        [[nodiscard]] Identity GetIdentity() const { return {m_target, m_methodKey}; }
        bool operator()(Parameters* i_params) const { return m_function(i_params); }
        bool operator==(const InstantMessageListener& i_other) const { return GetIdentity() == i_other.GetIdentity(); }

    private:
        template <auto>
        struct MethodKey
        {
            static inline const char ms_key = 0;
        };

        const void* m_target = nullptr;
        const void* m_methodKey = nullptr;
        Function m_function;
    };

    // callFirst puts the handler before every handler of the key; otherwise after them.
    static bool AddListener(const std::string& i_key, const InstantMessageListener& i_listener, bool i_callFirst);
    static bool RemoveListener(const std::string& i_key, const InstantMessageListener& i_listener);
    static bool AddRemoveListener(bool i_add, const std::string& i_key, const InstantMessageListener& i_listener);

    // Answers the OR of the handlers' answers. A handler that throws is reported on the console's
    // exception output and the others still run.
    static bool SendMessage(const std::string& i_key, Parameters* i_params);

    // Drops every handler (tests start from an empty bus).
    static void ClearAllListeners();
};
} // namespace Brisko::GameFeatures::InstantMessagingSystem
