// Replaces one WebGL call of emscripten's runtime. WebGL 2's bufferSubData reads a length of 0 as "to
// the end of the source", here the whole rest of the game's memory, and refuses with a "buffer
// overflow" error; SDL's renderer uploads 0 bytes of vertices for a frame that only clears the screen.
// An empty upload changes nothing, so it is left out.
// SDL finds the call by name at run time, under its "emscripten_" name.
function velmoraBufferSubData(target, offset, size, data) {
  if (!size) return;
  GLctx.bufferSubData(target, offset, HEAPU8, data, size);
}
mergeInto(LibraryManager.library, {
  glBufferSubData__sig: 'viiii',
  glBufferSubData: velmoraBufferSubData,
  emscripten_glBufferSubData__sig: 'viiii',
  emscripten_glBufferSubData: velmoraBufferSubData,
});
