// @vitest-environment jsdom
// The class's students tab says it is loading until the class is read, and only then that it has none.
import { cleanup, render, screen } from '@testing-library/react';
import { MemoryRouter } from 'react-router-dom';
import { afterEach, describe, expect, it, vi } from 'vitest';

const teacherClass = vi.hoisted(() => ({ current: {} as Record<string, unknown> }));
vi.mock('@/features/structure', () => ({
  classLevelName: () => 'JSS 1',
  useAdminClassContext: () => null,
  useClassLevelName: () => 'JSS 1',
  useEducationSystemLevels: () => ({ classNames: ['JSS 1'], categories: [] }),
  useTeacherClass: () => teacherClass.current,
}));

const { ClassStudents } = await import('./ClassStudents');

afterEach(cleanup);

const ada = { id: 's1', firstName: 'Ada', lastName: 'Okafor', status: 'ACTIVE' };

describe("a class's students tab", () => {
  it.each([
    ['while the class is read', true, [], 'Loading students…', 'No student records found'],
    ['once it is read and has none', false, [], 'No student records found', 'Loading students…'],
    ['while a re-read runs over known students', true, [ada], 'Ada Okafor', 'Loading students…'],
  ])('%s', (_, loading, students, shown, absent) => {
    teacherClass.current = { loading, students, isOnline: true, classSection: { id: 'cs1', section: 'A' }, term: null };
    render(
      <MemoryRouter>
        <ClassStudents />
      </MemoryRouter>,
    );
    expect(screen.getAllByText(shown).length).toBeGreaterThan(0);
    expect(screen.queryByText(absent)).toBeNull();
  });
});
