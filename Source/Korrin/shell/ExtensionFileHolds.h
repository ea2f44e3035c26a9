// Whether the application extension the model holds is held by a file:
// what a door that merges an extension file into the model asks before it
// takes the merged extension as saved. The model's extension is what the
// extension's writer writes of it (utlExtensionHandler::SaveXML): classes,
// internal objects, the GUI objects' own members, class and external flag,
// the user's types and the function libraries.
#pragma once

class QDomDocument;

namespace korrin {

class repApplication;

namespace extension_file {

// Whether the model holds any item of an extension (the numbers it gave
// aside): false for a GUI application's model as its description made it.
bool ModelHoldsItems(const repApplication& app);

// Whether `read`, an extension file, read on its own into the loaded GUI
// application's model (its description read again; an empty model when
// none is loaded), holds every item of `app`'s extension as `app` holds it
// now, and nothing else: a save of the extension would write what the file
// holds. A library counts as held when the file lists its descriptor. The
// numbers given are not compared. The file is read quietly: what its
// reading would say was said when it was merged. False when the file or
// the description cannot be read again.
bool FileHoldsModel(const QDomDocument& read, const repApplication& app);

} // namespace extension_file

} // namespace korrin
