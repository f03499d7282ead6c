// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { MemoryRouter, Route, Routes } from 'react-router-dom';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { AdminFacilityDetail } from './AdminFacilityDetail';

type Row = Record<string, unknown>;
const state = vi.hoisted(() => ({
  local: null as Row | null,
  server: { data: undefined as { facility: Row } | undefined, error: null as { message: string } | null, online: true },
}));
vi.mock('../hooks/useLocalFacility', () => ({
  useLocalFacility: () => ({ row: state.local, loading: false, reload: async () => {} }),
}));
vi.mock('@/core/sync/hooks/useServerRefresh', () => ({
  useServerRefresh: () => ({
    data: state.server.data,
    error: state.server.error,
    loading: false,
    isOnline: state.server.online,
    refetch: async () => ({}),
  }),
}));
vi.mock('@/features/structure', () => ({
  useEducationSystemLevels: () => ({ classNames: ['JSS 1', 'JSS 2'], categories: [] }),
  classLevelName: (index: number, names: string[]) => names[index] ?? 'Out gone student',
}));

const HALL = '64b7f0c2a1b2c3d4e5f60718';

function open(id = HALL) {
  return render(
    <MemoryRouter initialEntries={[`/admin/assets/facilities/${id}`]}>
      <Routes>
        <Route path="/admin/assets/facilities/:id" element={<AdminFacilityDetail />} />
      </Routes>
    </MemoryRouter>,
  );
}

afterEach(cleanup);

beforeEach(() => {
  state.local = {
    id: HALL,
    name: 'Main Hall',
    type: 'HALL',
    status: 'IN_USE',
    isAvailable: 0,
    shared: 1,
    bookingCount: 4,
    upcomingBookings: [{ id: 'e1', title: 'PTA meeting', startDate: '2026-12-19', startTime: '14:00' }],
    images: ['/img/1.png', '/img/2.png', '/img/3.png'],
    school: { id: 's1', name: 'Demo School' },
  };
  state.server = { data: undefined, error: null, online: true };
});

describe('the facility detail page', () => {
  it('keeps the last synced copy on screen when the server fails, and says so', () => {
    state.server.error = { message: 'Response not successful: Received status code 500' };
    open();
    expect(screen.getByRole('alert').textContent).toContain(
      'Live data could not be refreshed (Response not successful: Received status code 500). Showing the last synced copy.',
    );
    expect(screen.getByRole('heading', { name: 'Main Hall' })).toBeTruthy();
    expect(screen.getByText('Hall · Demo School')).toBeTruthy();
    expect(screen.getByText('IN_USE').getAttribute('data-tone')).toBe('teal');
    expect(screen.getByText('Unavailable').getAttribute('data-tone')).toBe('red');
    expect(screen.getByText('Shared')).toBeTruthy();
    expect(screen.getByText('PTA meeting')).toBeTruthy();
    expect(screen.getByText('19 Dec 2026 · 14:00')).toBeTruthy();
  });

  it('shows the server’s bookings, fixed bookings and deletion over the local copy', () => {
    state.server.data = {
      facility: {
        id: HALL,
        _deleted: true,
        bookings: [{ id: 'e9', title: 'Prize-giving day', startDate: '2027-01-10' }],
        facilityAvailability: [{ day: 'MONDAY', availablePeriods: 1 }],
        fixedBookings: [
          {
            day: 'TUESDAY',
            period: 3,
            timeStart: '09:00',
            timeEnd: '09:40',
            event: '',
            type: 'lecture',
            subject: { id: 'sub', name: 'Music' },
            teacher: { id: 't', firstName: 'Grace', lastName: 'Adebayo' },
            class: { id: 'c', class: { id: 'l', name: 'JSS 2', classNum: 1 } },
          },
        ],
      },
    };
    open();
    expect(screen.getByText('This facility has been soft-deleted.')).toBeTruthy();
    expect(screen.queryByText('PTA meeting')).toBeNull();
    expect(screen.getByText('Prize-giving day')).toBeTruthy();
    expect(screen.getByText('Monday · 1 period')).toBeTruthy();
    expect(screen.getByText('Tuesday · Period 3 · 09:00–09:40')).toBeTruthy();
    expect(screen.getByText('lecture · Music · Grace Adebayo · JSS 2')).toBeTruthy();
  });

  it('starts the pictures at the first and stops at the last', () => {
    open();
    const next = screen.getByRole('button', { name: 'Next' }) as HTMLButtonElement;
    expect(screen.getByRole('img', { name: 'Facility image 1 of 3' })).toBeTruthy();
    expect((screen.getByRole('button', { name: 'Previous' }) as HTMLButtonElement).disabled).toBe(true);
    fireEvent.click(next);
    fireEvent.click(next);
    expect(screen.getByRole('img', { name: 'Facility image 3 of 3' })).toBeTruthy();
    expect(next.disabled).toBe(true);
  });

  it.each([
    [true, 'This facility could not be found.'],
    [false, "No local record for this facility, and you're offline."],
  ])('with nothing known (online %s) says "%s"', (online, text) => {
    state.local = null;
    state.server.online = online;
    open();
    expect(screen.getByText(text)).toBeTruthy();
  });
});
