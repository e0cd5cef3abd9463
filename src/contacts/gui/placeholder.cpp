// The window library needs one source until its first window lands here.
