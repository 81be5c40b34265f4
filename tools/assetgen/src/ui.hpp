// The "ui" atlas is drawn by three groups: the table, the widgets and the icons.
#pragma once

#include "atlas.hpp"
#include "output.hpp"

namespace velmora::assetgen {

void addTableBackground(Atlas& atlas);  // the room with the table: felt, rail, racetrack
void addTableSprites(Atlas& atlas);     // seats, marks, plates, showdown banner
void addLobbySprites(Atlas& atlas);     // lobby background, logo, room tiles, lucky box pictures
void addHouseAdSprites(Atlas& atlas);   // the stand-in ad networks' full-screen house advertisements
void addIntroSprites(Atlas& atlas);     // the intro's background and its two title pictures
void addWidgetSprites(Atlas& atlas);    // buttons, panels, toggles, badges, spinner
void addIconSprites(Atlas& atlas);      // icons
// The two betting marks the table names by path.
void writeBetMarks(Output& out);

// Shared looks.
void logo(cairo_t* cr, int w, int h);             // the game's title with its card fan and ribbon
void lobbyBackground(cairo_t* cr, int w, int h);  // the lobby's (and the intro's) background
void goldFrame(cairo_t* cr, double x, double y, double w, double h, double r, double width);
void darkGlass(cairo_t* cr, double x, double y, double w, double h, double r, Rgb tint);

}  // namespace velmora::assetgen
