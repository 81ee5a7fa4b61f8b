#include "image_test_support.h"
