// Builds content bundles and their manifest from a folder of bundle folders.
#include "shell/bundles/AssetBundleBuilder.h"

#include <iostream>
#include <string>
#include <string_view>
#include <vector>

namespace
{
// Exit code 2 tells a bad command line apart from a build that failed, which returns 1.
int Usage()
{
    std::cerr << "usage: skillet-bundle [--essential NAME]... [--remote NAME]... CONTENT_FOLDER OUTPUT_FOLDER\n"
                 "Each subfolder of CONTENT_FOLDER becomes a bundle of its files; OUTPUT_FOLDER receives the\n"
                 "bundles and AssetBundleSystemManifest.\n";
    return 2;
}
} // namespace

int main(int argc, char** argv)
{
    using Brisko::GameFeatures::AssetBundleSystem::AssetBundleBuilder;
    AssetBundleBuilder::Options options;
    std::vector<std::string> folders;
    for (int i = 1; i < argc; ++i)
    {
        const std::string_view argument = argv[i];
        // A flag takes whatever argument follows as its name, even one starting with dashes. As
        // the last argument it has no name to take, so it falls through to the next branch and
        // prints the usage.
        if ((argument == "--essential" || argument == "--remote") && i + 1 < argc)
        {
            (argument == "--essential" ? options.m_essential : options.m_remote).insert(argv[++i]);
        }
        else if (argument.starts_with("--"))
        {
            return Usage();
        }
        else
        {
            folders.emplace_back(argument);
        }
    }
    if (folders.size() != 2)
    {
        return Usage();
    }
    std::string error;
    // On failure the result is empty and the reason is read from error.
    const auto built = AssetBundleBuilder::Build(folders[0], folders[1], options, &error);
    if (!built)
    {
        std::cerr << "skillet-bundle: " << error << '\n';
        return 1;
    }
    // Bundle names alone go to standard output, one a line; messages use standard error, so the
    // list can be piped.
    for (const std::string& name : *built)
    {
        std::cout << name << '\n';
    }
    return 0;
}
