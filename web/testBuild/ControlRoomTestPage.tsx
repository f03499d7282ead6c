import { ROLE_ROOTS } from '@/core/app/routes/roleLinks';
import { MyControlRoomItems } from '@/features/control-room';

/** A teacher's "Assigned to you" list on its own, as the teacher's home will show it. */
export function ControlRoomTestPage() {
  return (
    <main style={{ padding: 16 }}>
      <h1>Teacher home</h1>
      <MyControlRoomItems root={ROLE_ROOTS.teacher} />
    </main>
  );
}
