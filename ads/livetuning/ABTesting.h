#pragma once

#include "core/services/ServiceIdentifiers.h"
#include "core/services/ServiceObjectRef.h"

#include <any>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Brisko::Services::ABTesting
{
// Named values in their given order, as an adapter hands them over. A value may itself be such a
// list or a map of texts (flattened into a response) or any other value stored as its text.
using ABParamList = std::vector<std::pair<std::string, std::any>>;

// What is asked of an A/B-test adapter: a data id and the adapter to ask.
class ABDataRequest
{
public:
    ABDataRequest(std::string i_requestedDataID, ServicesFoundation::ServiceProviderID i_abTestServiceTypeID,
                  double i_dCreationUnixTimestamp = 0.0, std::map<std::string, std::string> i_requestParams = {})
        : m_requestedDataID(std::move(i_requestedDataID)), m_abTestServiceTypeID(std::move(i_abTestServiceTypeID)),
          m_requestCreation_unixTimstamp(i_dCreationUnixTimestamp), m_requestParams(std::move(i_requestParams))
    {
    }

    [[nodiscard]] const std::string& GetRequestedDataID() const { return m_requestedDataID; }
    [[nodiscard]] const ServicesFoundation::ServiceProviderID& GetABTestServiceTypeID() const
    {
        return m_abTestServiceTypeID;
    }
    [[nodiscard]] double GetCreationUnixTimestamp() const { return m_requestCreation_unixTimstamp; }
    [[nodiscard]] const std::map<std::string, std::string>& GetRequestParams() const { return m_requestParams; }

private:
    std::string m_requestedDataID;
    ServicesFoundation::ServiceProviderID m_abTestServiceTypeID;
    double m_requestCreation_unixTimstamp;
    std::map<std::string, std::string> m_requestParams;
};
using ABDataRequestPtr = std::shared_ptr<ABDataRequest>;

// An answer: the request, the device time of the answer and the parameters, flattened to texts.
class ABDataResponse
{
public:
    ABDataResponse(ABDataRequestPtr i_originalRequest, const ABParamList& i_params);
    virtual ~ABDataResponse() = default;
    ABDataResponse(const ABDataResponse&) = default;
    ABDataResponse& operator=(const ABDataResponse&) = default;

    [[nodiscard]] const ABDataRequestPtr& GetOriginalRequest() const { return m_originalRequest; }
    [[nodiscard]] double GetResponseUnixTimestamp() const { return m_responseUnixTimestamp; }
    [[nodiscard]] bool HasParam(const std::string& i_key) const { return m_responseParams.contains(i_key); }
    [[nodiscard]] std::optional<std::string> GetParam(const std::string& i_key) const;
    [[nodiscard]] const std::map<std::string, std::string>& GetParams() const { return m_responseParams; }

protected:
    std::map<std::string, std::string> m_responseParams;

private:
    ABDataRequestPtr m_originalRequest;
    double m_responseUnixTimestamp = 0.0;
};

enum class ABDataErrorTypeID : int
{
    NoABTestServiceInitialised = 0,
    GenericError = 1,
};

class ABDataResponse_Error : public ABDataResponse
{
public:
    static constexpr const char* kErrorMessageParam = "ABDATARESPONSE_ERRORMSG";

    ABDataResponse_Error(ABDataRequestPtr i_originalRequest, ABDataErrorTypeID i_eErrorType, std::string i_message);

    [[nodiscard]] ABDataErrorTypeID GetErrorTypeID() const { return m_errorTypeID; }
    [[nodiscard]] const std::string& GetErrorMessage() const { return m_errorMsg; }

private:
    ABDataErrorTypeID m_errorTypeID;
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

// An A/B-test provider adapter; it answers on the main thread.
class IABTestService
{
public:
    virtual ~IABTestService() = default;
    [[nodiscard]] virtual ServicesFoundation::ServiceProviderID GetABTestServiceID() = 0;
    virtual void ABTestService_Init(const ServicesFoundation::ServiceObjectRef& i_settings) = 0;
    [[nodiscard]] virtual bool ABTestService_IsInitialised() = 0;
    virtual void ABTestService_RequestInfo(const ABDataRequestPtr& i_request, IABTestServiceListener* i_listener) = 0;
    virtual void ABTestService_Shutdown() = 0;
};
} // namespace Brisko::Services::ABTesting
