old contents
