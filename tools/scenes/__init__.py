"""The scene generator behind tools/make_scenes.py. To add objects to a scene from a module of
your own, call writer.register_roots(scene_name, fn) in it and name the module in build.ADDONS."""
