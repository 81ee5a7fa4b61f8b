#include "image_reader.h"
