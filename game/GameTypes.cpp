// Game code lives in the folders of its classes.
