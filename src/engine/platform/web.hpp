#pragma once
// The page around the browser build. The game tells it what it shows (for the page's loading screen,
// its measurements and its tests) and asks it for what only a browser does: keeping the saved files in
// the browser's storage and opening links in a new tab. Outside the browser every call does nothing.

#include <string>

namespace velmora::web {

// True in the browser build.
bool inBrowser();
// A scene has been loaded (the page hides its loading screen once the first one is drawn).
void sceneLoaded(const std::string& name);
// A frame has been drawn; `cpuMs` is what the frame cost the game, drawing included.
void frameDrawn(double cpuMs);
// Copies the saved files to the browser's storage (IndexedDB), so that a closed tab loses nothing.
// Several calls while a copy is running are folded into one more copy after it.
void persistSaves();
// True once every save so far is in the browser's storage (or its copy failed, which the page logs);
// a win is shown only then, so a page closed while it is shown keeps it. Always true outside the browser.
bool savesStored();
// A text field starts or stops taking typed text: the page focuses an editable element of its own, so
// a phone shows its keyboard, and hands what is typed there to the game.
void textInput(bool on);
// Opens a link in a new tab; false when the browser refused (a pop-up blocker).
bool openLink(const std::string& url);
// Hands a text to the browser's share sheet (the Web Share API) where there is one: true when it was
// handed over; false where the browser has none (outside the browser too).
bool shareText(const std::string& subject, const std::string& text);
// Puts a text on the system clipboard through the browser (the game's own clipboard cannot reach it).
void copyText(const std::string& text);
// The game has ended (the quit button): the page says so.
void gameEnded();
// Whether the files a scene shows are there. The page downloads the lobby's and the table's pictures
// in the background while the intro shows; a scene asked for before its files arrived waits in the
// loading scene, and the page shows the download's progress meanwhile. Always true outside the browser.
bool sceneFilesReady(const std::string& scene);

}  // namespace velmora::web
