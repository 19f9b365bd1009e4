#pragma once

namespace Brisko::Services::Platform::NativeSharing
{
// The content shared to one destination; a game's builders derive their own content from it.
class NativeShareContent
{
public:
    virtual ~NativeShareContent() = default;
};
} // namespace Brisko::Services::Platform::NativeSharing
