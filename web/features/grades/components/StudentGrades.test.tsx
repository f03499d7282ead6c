// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { Provider } from 'react-redux';
import { MemoryRouter, Route, Routes } from 'react-router-dom';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { storeWithToasts } from '@/core/app/testing/toastStore';
import { StudentGrades } from './StudentGrades';

// 150 grades of one student: more than the 100 rows the table shows at first.
const GRADES = Array.from({ length: 150 }, (_, i) => ({
  id: `g${i}`,
  subject: { name: i % 2 ? 'Mathematics' : 'English' },
  percentage: 50 + (i % 40),
  createdAt: new Date(Date.UTC(2025, 0, 1) + i * 86_400_000).toISOString(),
}));
vi.mock('../hooks/useStudentGradeRecords', () => ({
  useStudentGradeRecords: () => ({
    grades: GRADES,
    gradesPending: false,
    terms: [],
    sessions: [],
    termsById: new Map(),
    sessionsById: new Map(),
  }),
}));
// The components and the school's bands: none stored here.
vi.mock('@/core/data/useLoadFromDB', () => ({
  useLoadFromDB: () => ({ items: [], total: 0, hasMore: false, loading: false, error: null, reload: () => undefined }),
}));

afterEach(cleanup);

function open() {
  const { store } = storeWithToasts();
  render(
    <Provider store={store}>
      <MemoryRouter initialEntries={['/admin/students/s1/grades']}>
        <Routes>
          <Route path="/admin/students/:id/grades" element={<StudentGrades />} />
        </Routes>
      </MemoryRouter>
    </Provider>,
  );
}

const bodyRows = () => screen.getAllByRole('row').length - 1;

describe('the student grades page', () => {
  it('shows the first 100 rows again after any change of the filters, clearing them included', () => {
    open();
    expect(bodyRows()).toBe(100);

    fireEvent.change(screen.getByRole('combobox', { name: 'Subject' }), { target: { value: 'English' } });
    expect(screen.getByText('Grades shown of 150')).toBeTruthy();
    expect(bodyRows()).toBe(75);

    // A search every row matches: still filtered, and the teacher reads on past the first 100.
    fireEvent.change(screen.getByRole('combobox', { name: 'Subject' }), { target: { value: '' } });
    fireEvent.change(screen.getByRole('textbox', { name: 'Search' }), { target: { value: 'e' } });
    fireEvent.click(screen.getByRole('button', { name: 'Show more (50 left)' }));
    expect(bodyRows()).toBe(150);

    fireEvent.click(screen.getByRole('button', { name: 'Clear filters' }));
    expect(screen.queryByText('Grades shown of 150')).toBeNull();
    expect(bodyRows()).toBe(100);
    expect(screen.getByRole('button', { name: 'Show more (50 left)' })).toBeTruthy();
  });
});
