/*
 * Checks that an A/B test response gives back its request and its parameters through the base
 * class.
 */
#include "ads/service/IABTestService.h"

#include <gtest/gtest.h>

namespace
{
using namespace Brisko::Services::ABTesting;

TEST(ABTestServiceTest, AResponseAnswersItsParametersAndAMissingOneIsNothing)
{
    auto request = std::make_shared<ABDataRequest>();
    request->m_requestedDataID = "store_prices";
    ABDataResponse_Error error;
    error.m_originalRequest = request;
    error.m_responseParams = {{"variant", "B"}};
    const ABDataResponse& response = error;
    EXPECT_EQ(response.GetOriginalRequest()->GetRequestedDataID(), "store_prices");
    // No service was set on the request, so its ID reads as Invalid.
    EXPECT_EQ(request->GetABTestServiceTypeID().GetIDValue(), "Invalid");
    EXPECT_TRUE(response.HasParam("variant"));
    EXPECT_EQ(response.GetParam("variant"), "B");
    // Parameter names are case-sensitive, and a missing one gives nullopt, which callers can tell
    // from an empty value.
    EXPECT_FALSE(response.HasParam("Variant"));
    EXPECT_EQ(response.GetParam("Variant"), std::nullopt);
    EXPECT_EQ(error.m_errorTypeID, ABDataErrorTypeID::GenericError);
}
} // namespace
