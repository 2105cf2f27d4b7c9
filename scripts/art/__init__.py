"""The art generator's pieces: glTF writing, mesh building, textures, the humanoid and the props."""
