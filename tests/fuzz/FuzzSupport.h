// Shared set-up of the fuzz targets: one Qt application object and a
// settings folder of their own, a fresh state per input (scripted prompts,
// no managers, no chart hooks), the input as a file read through the
// program's own loader, and the check that stops a run on a difference.
#pragma once

#include "XmlUtil.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>

namespace korrin::fuzz {

// Creates the application object once; called from LLVMFuzzerInitialize.
void Init(int* argc, char*** argv);

// A fresh state for one input: a new scripted prompt service (it answers
// every message box with its first button and cancels every input box and
// file dialog), and on leaving, the managers released and the chart hooks
// reset, so no input sees what an earlier one left.
class InputScope {
public:
    InputScope();
    ~InputScope();
    InputScope(const InputScope&) = delete;
    InputScope& operator=(const InputScope&) = delete;
};

// The input written to a file of the run's scratch folder, whose path is
// returned; each call overwrites the file of that name.
QString WriteInput(const uint8_t* data, std::size_t size, const QString& name = QStringLiteral("input.xml"));
// Writes a text to a scratch file and returns its path.
QString WriteText(const QString& text, const QString& name);

// The input read as the program reads a file it opens.
xml::LoadResult LoadInput(const uint8_t* data, std::size_t size);

// Reads the application description the targets that need one work against
// (the tests' full application) into the repository's application model.
void LoadDescription();

// Stops the run with both texts when a saved text does not read back to
// the same saved text.
void ExpectSame(const QString& first, const QString& second, const char* what);

// The round trip of a reader that saves what it accepts. `openAndSave` opens
// the file at a path as the program does and gives the saved text, or a null
// text when the file is refused. The input, written to `inputName`, is opened
// in a fresh state; when it is accepted, its saved text, written to
// `savedName`, must be accepted in another fresh state and save the same
// text, or the run stops. `what` names the kind of file in the messages.
void RoundTrip(const uint8_t* data, std::size_t size, const std::function<QString(const QString&)>& openAndSave,
               const char* what, const QString& inputName = QStringLiteral("input.xml"),
               const QString& savedName = QStringLiteral("saved.xml"));

} // namespace korrin::fuzz
