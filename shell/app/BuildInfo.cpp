/*
 * Collects the app version from the platform and the build and changelist numbers from two text
 * resources, then joins them into labels for display. InitBuildInfo has to run before GameVersion,
 * which asserts that both numbers are non-empty.
 */
#include "shell/app/BuildInfo.h"

#include "core/toolbox/logging/BriskoLogger.h"
#include "engine/device/Application.h"
#include "engine/io/Resources.h"
#include "engine/text/Format.h"
#include "engine/text/Invariant.h"

namespace Quellmoor::Global
{
namespace
{
void ReadTrimmed(const char* i_name, std::string& io_value)
{
    // A missing resource leaves the value as it was: the build number stays at "000", the
    // changelist number stays empty.
    if (const auto asset = engine::Resources::Load(i_name))
    {
        io_value = std::string(engine::text::TrimWhiteSpace(asset->Text()));
    }
}
} // namespace

void BuildInfo::InitBuildInfo()
{
    m_sAppVersion = engine::Application::Version();
    ReadTrimmed(kBuildNumberAssetName, m_sBuildNumber);
    ReadTrimmed(kCLNumberAssetName, m_sCLNumber);
}

std::string BuildInfo::VersionLabel() const
{
    return engine::text::Format("V {0} ({1}, {2})", m_sAppVersion, m_sBuildNumber, m_sCLNumber);
}

std::string BuildInfo::GameVersion() const
{
    using Brisko::Toolbox::Logging::BriskoLogger;
    // Since the number starts as "000", this fires only when the resource loaded but held nothing
    // except white space.
    BriskoLogger::Assert(!m_sBuildNumber.empty(), "BuildInfo", "BuildNumber number not loaded");
    BriskoLogger::Assert(!m_sCLNumber.empty(), "BuildInfo", "Changelist number not loaded");
    return VersionLabel() + engine::text::Format("  b:{0} log:{1} env:{2} f_env:{3}", "rel", "y", "dev", "prod");
}
} // namespace Quellmoor::Global
