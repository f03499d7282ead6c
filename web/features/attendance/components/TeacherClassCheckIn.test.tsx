// @vitest-environment jsdom
// A teacher is told they lead no class only once that is known, never while the class is still read.
import { cleanup, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';

const teacherClass = vi.hoisted(() => ({ current: {} as Record<string, unknown> }));
vi.mock('@/features/structure', () => ({
  useAdminClassContext: () => null,
  useTeacherClass: () => teacherClass.current,
}));
vi.mock('./ClassRepsPanel', () => ({
  ClassRepsPanel: ({ classSectionId }: { classSectionId: string }) => <p>{`Reps of ${classSectionId}`}</p>,
}));

const { TeacherClassCheckIn } = await import('./TeacherClassCheckIn');

afterEach(cleanup);

const NOT_ASSIGNED = 'You are not assigned as a class teacher.';
const ada = { id: 's1', firstName: 'Ada' };

describe("the class check-in tab's first answer", () => {
  it.each([
    ['the teacher and class still being read', { loading: true, classSectionId: null, students: [] }, 'Loading…'],
    ['a teacher known to lead no class', { loading: false, classSectionId: null, students: [] }, NOT_ASSIGNED],
    // The teacher's record names the section before the section's own record is read.
    ['a section named but not read yet', { loading: true, classSectionId: 'cs1', students: [] }, 'Loading…'],
    ['a section read', { loading: false, classSectionId: 'cs1', students: [ada] }, 'Reps of cs1'],
  ])('with %s shows "%s"', (_, state, shown) => {
    teacherClass.current = { classSection: null, school: null, ...state };
    render(<TeacherClassCheckIn />);
    screen.getByText(shown);
    if (shown !== NOT_ASSIGNED) expect(screen.queryByText(NOT_ASSIGNED)).toBeNull();
  });
});
