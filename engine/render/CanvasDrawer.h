#pragma once
// Records the UI into a frame: every graphic in the UI's own draw order (world-space canvases,
// then overlays, each by sorting order, parents before children, siblings in order), at the
// corners its RectTransform has after the canvas scaler, faded by its canvas groups, clipped by
// its rect masks. Images show their sprite (or their colour) whole or filled; texts are laid out
// once per change and drawn from the glyph atlas at the pixel size they cover on screen. A model
// view draws the 3D objects below it as a pass of its own at its place in that order.
namespace engine {

class FrameRenderer;

class CanvasDrawer {
public:
    static void Draw(FrameRenderer& renderer);
    // Layouts kept for texts; dropped when a text has not been drawn for a while.
    static int cachedTexts();
};

}  // namespace engine
