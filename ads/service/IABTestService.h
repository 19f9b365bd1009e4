/*
 * Defines the exchange between code that asks for A/B-test data and the adapter that answers. A
 * shared request goes in together with a listener, and the answer comes back through one of the
 * listener's two callbacks. The response keeps a pointer to its request, so a listener can tell
 * which question was answered. An error is itself a kind of response and so carries the same
 * request and parameters besides its type and message.
 */
#pragma once

#include "core/services/ServiceIdentifiers.h"
#include "core/services/ServiceObjectRef.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace Brisko::Services::ABTesting
{
// One question to an A/B-test adapter.
class ABDataRequest
{
public:
    [[nodiscard]] const std::string& GetRequestedDataID() const { return m_requestedDataID; }
    [[nodiscard]] const ServicesFoundation::ServiceProviderID& GetABTestServiceTypeID() const
    {
        return m_abTestServiceTypeID;
    }

    // A default-built request has an empty data id and the INVALID service id until these fields
    // are set.
    std::string m_requestedDataID;
    ServicesFoundation::ServiceProviderID m_abTestServiceTypeID{
        ServicesFoundation::ServiceProviderIDConstants::INVALID};
    // Seconds since 1970-01-01 UTC.
    double m_requestCreation_unixTimstamp = 0.0;
    std::map<std::string, std::string> m_requestParams;
};

// An adapter's answer to one request.
class ABDataResponse
{
public:
    virtual ~ABDataResponse() = default;

    // The pointer is null until m_originalRequest is set, so test it before use.
    [[nodiscard]] const std::shared_ptr<ABDataRequest>& GetOriginalRequest() const { return m_originalRequest; }
    [[nodiscard]] bool HasParam(const std::string& i_key) const { return m_responseParams.contains(i_key); }
    // Nothing when the key is missing.
    [[nodiscard]] std::optional<std::string> GetParam(const std::string& i_key) const
    {
        // One lookup serves both the test and the read. A key stored with empty text still gives a
        // value, which sets it apart from a missing key.
        const auto found = m_responseParams.find(i_key);
        return found != m_responseParams.end() ? std::optional<std::string>(found->second) : std::nullopt;
    }

    std::shared_ptr<ABDataRequest> m_originalRequest;
    // Seconds since 1970-01-01 UTC, from the device clock.
    double m_responseUnixTimestamp = 0.0;
    std::map<std::string, std::string> m_responseParams;
};

enum class ABDataErrorTypeID : int
{
    NoABTestServiceInitialised = 0,
    GenericError = 1,
};

class ABDataResponse_Error : public ABDataResponse
{
public:
    // Named explicitly because a zeroed enum would read as NoABTestServiceInitialised.
    ABDataErrorTypeID m_errorTypeID = ABDataErrorTypeID::GenericError;
    std::string m_errorMsg;
};

class IABTestServiceListener
{
public:
    virtual ~IABTestServiceListener() = default;
    [[nodiscard]] virtual std::string GetID() const = 0;
    virtual void OnABTestInfoReceived(const std::shared_ptr<ABDataResponse>& i_response) = 0;
    virtual void OnABTestInfoRequestFailed(const std::shared_ptr<ABDataResponse_Error>& i_error) = 0;
};

// An A/B-test provider adapter.
class IABTestService
{
public:
    virtual ~IABTestService() = default;
    [[nodiscard]] virtual ServicesFoundation::ServiceProviderID GetABTestServiceID() = 0;
    virtual void ABTestService_Init(const ServicesFoundation::ServiceObjectRef& i_settings) = 0;
    [[nodiscard]] virtual bool ABTestService_IsInitialised() = 0;
    // The listener is a raw pointer and is not kept alive by the request, so an adapter that
    // answers later depends on it still existing then.
    virtual void ABTestService_RequestInfo(const std::shared_ptr<ABDataRequest>& i_request,
                                           IABTestServiceListener* i_listener) = 0;
    virtual void ABTestService_Shutdown() = 0;
};
} // namespace Brisko::Services::ABTesting
