# The working-volume sweep of bench/Serpentine.h for the peer engine: a
# 4 m x 1 m x 2 m monitoring Area moved at 5 m/s along the same serpentine
# over a field of static 1 m x 0.1 m x 1 m Areas, one physics step a frame.
#
# Each frame is timed from one _iteration to the next, which holds the
# physics step, the dispatch of the area's enter and leave signals and the
# rest of the engine's frame: the whole frame, as ours is timed. A round
# builds a fresh field, sweeps it (at most 6,000 steps) and takes the median
# of the frames over the field; the line printed per field size gives the
# median of the rounds, and the enters and leaves of one round to show the
# triggers did their work. The peer counts touching faces as overlap, so a
# patch on the seam of two rows is entered from both: more enters than ours.
#
# godot3-server --path bench/peer --fixed-fps 50 -s sweep.gd --patches=1200 --rounds=3
extends SceneTree

const STEP = 0.02
const SPEED = 5.0
const SWATH = 4.0
const TURN_RADIUS = SWATH / 2
const MAX_STEPS = 6000

var patches = 1200
var rounds = 3
var width = 30
var depth = 40
var rows = 10

var field
var volume
var enters = 0
var leaves = 0
var round_medians = []
var build_ms = []
var frame_micros = []
var steps = 0
var step = -1            # -1: a round is to be built; 0: its first frame settles
var last_ticks = 0
var last_over_field = false


func _init():
	for arg in OS.get_cmdline_args():
		if arg.begins_with("--patches="):
			patches = int(arg.split("=")[1])
		elif arg.begins_with("--rounds="):
			rounds = max(1, int(arg.split("=")[1]))
	var size = {1200: [30, 40], 12000: [120, 100]}.get(patches, [400, 300])
	width = size[0]
	depth = size[1]
	rows = depth / int(SWATH)


func path_length():
	return rows * (width + 8) + (rows - 1) * PI * TURN_RADIUS


func over_field(pose):
	return pose[0].x > 0 and pose[0].x < width


# [position, yaw in degrees]; rows along x, each turned at both ends with a
# half circle outside the field.
func pose_at(distance):
	var straight = width + 8.0
	var turn = PI * TURN_RADIUS
	var row = straight + turn
	var k = min(int(distance / row), rows - 1)
	var along = distance - k * row
	var z = TURN_RADIUS + SWATH * k
	var east = k % 2 == 0
	if along <= straight or k == rows - 1:
		var x = -4 + along if east else width + 4 - along
		return [Vector3(x, 0.5, z), 90.0 if east else 270.0]
	var angle = (along - straight) / TURN_RADIUS
	var cx = width + 4.0 if east else -4.0
	var side = 1.0 if east else -1.0
	var at = Vector3(cx + side * TURN_RADIUS * sin(angle), 0.5, z + TURN_RADIUS - TURN_RADIUS * cos(angle))
	var yaw = 90 - rad2deg(angle) if east else 270 - rad2deg(angle)
	return [at, yaw]


func place_volume(pose):
	volume.global_transform = Transform(Basis(Vector3.UP, deg2rad(pose[1])), pose[0])


func box(extents):
	var shape = CollisionShape.new()
	shape.shape = BoxShape.new()
	shape.shape.extents = extents
	return shape


func build_round():
	var start = OS.get_ticks_usec()
	field = Spatial.new()
	var patch_shape = BoxShape.new()
	patch_shape.extents = Vector3(0.5, 0.05, 0.5)
	for z in range(depth):
		for x in range(width):
			var patch = Area.new()
			patch.monitoring = false
			var shape = CollisionShape.new()
			shape.shape = patch_shape
			patch.add_child(shape)
			patch.transform.origin = Vector3(x + 0.5, 0.05, z + 0.5)
			field.add_child(patch)
	volume = Area.new()
	volume.monitorable = false
	volume.add_child(box(Vector3(SWATH / 2, 0.5, 1)))
	volume.connect("area_entered", self, "_on_entered")
	volume.connect("area_exited", self, "_on_exited")
	root.add_child(field)
	root.add_child(volume)
	place_volume(pose_at(0))
	build_ms.append((OS.get_ticks_usec() - start) / 1000.0)
	frame_micros.clear()
	steps = min(MAX_STEPS, int(path_length() / (SPEED * STEP)))


func _on_entered(area):
	enters += 1


func _on_exited(area):
	leaves += 1


func finish_round():
	frame_micros.sort()
	round_medians.append(frame_micros[frame_micros.size() / 2])
	field.free()
	volume.free()


func median(values):
	var sorted = values.duplicate()
	sorted.sort()
	return sorted[sorted.size() / 2]


func _iteration(_delta):
	var now = OS.get_ticks_usec()
	if step >= 1 and last_over_field:
		frame_micros.append(now - last_ticks)
	if step == -1:
		if round_medians.size() == rounds:
			print("peer patches=%d sweep_frame_us=%.2f spread=%.2f-%.2f build_ms=%.1f build_spread=%.1f-%.1f rounds=%d enters=%d leaves=%d" % [
				patches, median(round_medians), round_medians.min(), round_medians.max(),
				median(build_ms), build_ms.min(), build_ms.max(), rounds, enters / rounds, leaves / rounds])
			quit()
			return true
		build_round()
		step = 0
	elif step < steps:
		step += 1
		var pose = pose_at(SPEED * STEP * step)
		place_volume(pose)
		last_over_field = over_field(pose)
	else:
		finish_round()
		step = -1
		last_over_field = false
	last_ticks = OS.get_ticks_usec()
	return false
