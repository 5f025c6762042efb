// jetline in a web page: see README.md (scripts/web build, scripts/web serve).
#include "app/WebGameApp.h"

int main() { return jetline::WebGameApp::Start(); }
