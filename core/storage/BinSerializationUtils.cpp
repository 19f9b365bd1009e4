/*
 * Saves objects to files or byte buffers and loads them back, with an optional manipulator that
 * encrypts and decrypts. Saving serialises first and encrypts second; loading reverses that order.
 * The helpers signal trouble by throwing through Fail, and the four public methods run their work
 * inside Guarded, which turns an exception into a logged error and a false answer. Callers
 * therefore check the result instead of catching.
 */
#include "core/storage/BinSerializationUtils.h"

#include "core/toolbox/logging/BriskoLogger.h"
#include "engine/io/Files.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <system_error>

namespace Brisko::Toolbox::Serialization
{

namespace
{

using Logging::BriskoLogger;
namespace fs = std::filesystem;

// In all four templates {0} receives the failure message and {1} the operation, with its path for
// files, as passed to Guarded.
constexpr std::string_view kSaveError = "Error during serialization \n {0} \n {1}";
constexpr std::string_view kSaveOuterError = "Error during serialization (outer try-catch) \n {0} \n {1}";
constexpr std::string_view kLoadError = "Error during de-serialization \n {0} \n {1}";
constexpr std::string_view kLoadOuterError = "Error during de-serialization (outer try-catch) \n {0} \n {1}";

// A failure on the way; becomes one logged error.
struct Failure
{
    std::string m_sMessage;
};

[[noreturn]] void Fail(std::string i_message)
{
    throw Failure{std::move(i_message)};
}

// Returns the finished bytes or throws Failure. A null manipulator means the plain stream is
// returned.
std::vector<std::uint8_t> Serialise(const StoredObject& i_object, IBytesManipulator* i_manipulator)
{
    auto bytes = i_object.Serialise();
    if (!bytes)
    {
        Fail("The object could not be serialised");
    }
    if (i_manipulator != nullptr)
    {
        // The plain buffer is moved into the manipulator, so only its answer may be used from here
        // on.
        bytes = i_manipulator->EncryptBytes(std::move(*bytes));
        if (!bytes)
        {
            Fail("The bytes manipulator failed to encrypt");
        }
    }
    // Moves the vector out of the optional, which spares a copy of the whole stream.
    return std::move(*bytes);
}

void Deserialise(std::vector<std::uint8_t> i_bytes, StoredTarget& io_target, IBytesManipulator* i_manipulator)
{
    // Held in an optional so that the plain and the decrypted path both end in the same variable.
    std::optional<std::vector<std::uint8_t>> bytes(std::move(i_bytes));
    if (i_manipulator != nullptr)
    {
        bytes = i_manipulator->DecryptBytes(std::move(*bytes));
        if (!bytes)
        {
            Fail("The bytes manipulator rejected the data");
        }
    }
    std::string error;
    if (!io_target.Deserialise(*bytes, error))
    {
        Fail("Malformed or unexpected stream: " + error);
    }
}

// Runs one operation; every failure becomes one logged error and a false answer.
template <class Operation>
bool Guarded(std::string_view i_error, std::string_view i_outerError, std::string_view i_where, Operation&& i_do)
{
    try
    {
        // The inner try reports failures of the operation. The outer one catches what escapes it,
        // such as an exception thrown by the logging call itself or one of a type the inner
        // handlers don't name.
        try
        {
            i_do();
            return true;
        }
        catch (const Failure& failure)
        {
            BriskoLogger::LogErrorFmt(BinSerializationUtils::kLogTag, i_error, failure.m_sMessage, i_where);
        }
        catch (const std::exception& exception)
        {
            BriskoLogger::LogErrorFmt(BinSerializationUtils::kLogTag, i_error, exception.what(), i_where);
        }
    }
    catch (...)
    {
        // This last attempt to log may throw as well; swallowing that keeps the promise of a plain
        // false answer.
        try
        {
            BriskoLogger::LogErrorFmt(BinSerializationUtils::kLogTag, i_outerError, "logging failed", i_where);
        }
        catch (...)
        {
        }
    }
    return false;
}

} // namespace

bool BinSerializationUtils::SaveToFile(const StoredObject& i_object, const std::string& i_sFullPath,
                                       IBytesManipulator* i_manipulator)
{
    // The joined text is a temporary, but it lives until the whole call ends, so the string_view
    // inside Guarded stays valid.
    return Guarded(kSaveError, kSaveOuterError, "BinSerializationUtils.SaveObjectToFile(" + i_sFullPath + ")",
                   [&]
                   {
                       const std::string folder = engine::Files::DirectoryName(i_sFullPath);
                       // Evaluated left to right: an empty folder name or an existing folder skips
                       // the creation, and only a failed creation reaches Fail.
                       if (!folder.empty() && !engine::Files::DirectoryExists(folder) &&
                           !engine::Files::CreateDirectories(folder))
                       {
                           Fail("Could not create the folder: " + engine::Files::LastError());
                       }
                       // Serialising and encrypting finish before the file is written, so a
                       // failure in either leaves an existing file untouched.
                       const std::vector<std::uint8_t> bytes = Serialise(i_object, i_manipulator);
                       if (!engine::Files::WriteAtomic(i_sFullPath, bytes))
                       {
                           Fail("Could not write the file: " + engine::Files::LastError());
                       }
                   });
}

bool BinSerializationUtils::LoadFromFile(const std::string& i_sFullPath, StoredTarget& io_target,
                                         IBytesManipulator* i_manipulator)
{
    // A missing file answers false without a log line, unlike a failed load, so a first run does
    // not produce errors.
    if (!engine::Files::Exists(i_sFullPath))
    {
        return false;
    }
    return Guarded(kLoadError, kLoadOuterError, "BinSerializationUtils.LoadObjectFromFile(" + i_sFullPath + ")",
                   [&]
                   {
                       std::error_code error;
                       const std::uintmax_t size = fs::file_size(i_sFullPath, error);
                       // The size is checked before reading, so an oversized file is never pulled
                       // into memory. A file of exactly kMaxFileBytes is still accepted.
                       if (error || size > kMaxFileBytes)
                       {
                           Fail(error ? "Could not read the file size" : "The file is larger than the size limit");
                       }
                       auto bytes = engine::Files::ReadAllBytes(i_sFullPath);
                       if (!bytes)
                       {
                           Fail("Could not read the file: " + engine::Files::LastError());
                       }
                       Deserialise(std::move(*bytes), io_target, i_manipulator);
                   });
}

std::optional<std::vector<std::uint8_t>> BinSerializationUtils::ToBytes(const StoredObject& i_object,
                                                                        IBytesManipulator* i_manipulator)
{
    std::vector<std::uint8_t> bytes;
    // The lambda fills the outer vector only if Serialise returns normally; after a failure the
    // caller gets nullopt, which differs from a valid empty buffer.
    if (!Guarded(kSaveError, kSaveOuterError, "BinSerializationUtils.SerialiseObjectToBytes",
                 [&] { bytes = Serialise(i_object, i_manipulator); }))
    {
        return std::nullopt;
    }
    return bytes;
}

bool BinSerializationUtils::FromBytes(std::vector<std::uint8_t> i_bytes, StoredTarget& io_target,
                                      IBytesManipulator* i_manipulator)
{
    return Guarded(kLoadError, kLoadOuterError, "BinSerializationUtils.DeserialiseObjectFromBytes",
                   [&] { Deserialise(std::move(i_bytes), io_target, i_manipulator); });
}

} // namespace Brisko::Toolbox::Serialization
