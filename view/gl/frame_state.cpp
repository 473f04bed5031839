#include "view/gl/frame_state.h"

#include "view/gl/gl_headers.h"

namespace tarvelle {

namespace {

constexpr GLenum Multisample = 0x809D;

}  // namespace

void SetFixedState(ClearRgb clear)
{
    // Corners of a face may differ in colour (vertex colours) and normal
    // (smooth shading); a flat face gives its three corners one normal.
    glShadeModel(GL_SMOOTH);
    glClearColor(clear.red, clear.green, clear.blue, 0.5f);
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glEnable(Multisample);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.0f, 1e-5f);
}

void SetupLights(const ViewLights& lights)
{
    glLightfv(GL_LIGHT1, GL_AMBIENT, lights.ambient.data());
    glLightfv(GL_LIGHT2, GL_AMBIENT, lights.ambient.data());
    glLightfv(GL_LIGHT2, GL_DIFFUSE, lights.diffuse.data());
    glLightfv(GL_LIGHT1, GL_DIFFUSE, lights.diffuse.data());
    glLightfv(GL_LIGHT1, GL_POSITION, lights.position1.data());
    glLightfv(GL_LIGHT2, GL_POSITION, lights.position2.data());
    glEnable(GL_LIGHT1);
    glEnable(GL_LIGHT2);
    glEnable(GL_LIGHTING);
}

void SetPerspective(int w, int h)
{
    if (h == 0)
        h = 1;
    glViewport(0, 0, w, h);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    const float aspect = static_cast<float>(w) / static_cast<float>(h);
    gluPerspective(FieldOfViewDegrees, aspect, static_cast<double>(NearPlaneDistance), 10000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void ClearAndPlaceCamera(const Camera& camera, ClearRgb clear)
{
    // The clear colour is set before the clear, so a new background shows in
    // the very frame that follows its change.
    glClearColor(clear.red, clear.green, clear.blue, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_ACCUM_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    PlaceCamera(camera);
}

void PlaceCamera(const Camera& camera)
{
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(camera.panX, camera.panY, camera.distance);
    if (camera.rotationEnabled) {
        glRotatef(camera.rotX, 1.0f, 0.0f, 0.0f);
        glRotatef(camera.rotY, 0.0f, 1.0f, 0.0f);
        glRotatef(camera.rotZ, 0.0f, 0.0f, 1.0f);
    }
}

void PlaceLightsAndScale(bool lightsOn, const ViewLights& lights, const Camera& camera)
{
    if (lightsOn) {
        glEnable(GL_LIGHTING);
        glLightfv(GL_LIGHT1, GL_POSITION, lights.position1.data());
        glLightfv(GL_LIGHT2, GL_POSITION, lights.position2.data());
    } else {
        glDisable(GL_LIGHTING);
    }
    // The lights sit in view units; the model is scaled into them, its
    // pivot at the centre of the turns.
    glScalef(camera.viewScale, camera.viewScale, camera.viewScale);
    glTranslated(-camera.pivot.x, -camera.pivot.y, -camera.pivot.z);
}

}  // namespace tarvelle
