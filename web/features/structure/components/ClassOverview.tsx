import { ClassFrame } from './ClassFrame';

/** The teacher's class page: no context, so every tab shows the teacher's own class section. */
export function ClassOverview() {
  return <ClassFrame />;
}
