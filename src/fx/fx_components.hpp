#pragma once
// Makes the presentation helpers known to layouts by type name. The program and the tests call it once
// after creating the engine (calling it again does no harm).

namespace velmora {
void registerFxComponents();
}
