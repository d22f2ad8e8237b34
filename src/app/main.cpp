// The game's executable: everything it does is in App, so tests run the same program in-process.
#include "app/App.h"

int main(int argc, char** argv) {
    return marrowby::App::Main(argc, argv, MARROWBY_ASSETS_DIR);
}
