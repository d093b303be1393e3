// Must not compile: the core may not use the window libraries.
#include <QtGui/QImage>
