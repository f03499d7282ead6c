import type { LoadFromDBOptions } from '@/core/data/useLoadFromDB';
import { nonTeachingStaffFilters, staffCountLabel, teacherFilters, type StaffFilter } from './staffList';

/** What differs between the teachers page and the non-teaching staff page. */
export interface StaffKind {
  store: 'teachers' | 'non_teaching_staff';
  /** The store whose full-text table the search uses. */
  ftsStore: 'teachers' | 'staff';
  searchPlaceholder: string;
  count: (n: number) => string;
  filterTitle: string;
  addText: string;
  addPath: string;
  viewPath: (id: string) => string;
  viewTooltip: string;
  nameHeading: string;
  /** The id shown under the name in the table. */
  idField: 'teacherId' | 'staffId';
  showClass: boolean;
  /** The filter form offers employment type, teaching load and ratings. */
  fullFilter: boolean;
  emptyText: string;
}

export const TEACHERS_KIND: StaffKind = {
  store: 'teachers',
  ftsStore: 'teachers',
  searchPlaceholder: 'Search teachers…',
  count: (n) => staffCountLabel(n, 'teachers'),
  filterTitle: 'Filter teachers',
  addText: 'Add Teacher',
  addPath: '/admin/staff/teachers/new',
  viewPath: (id) => `/admin/staff/teachers/${id}`,
  viewTooltip: 'View full details',
  nameHeading: 'teacher',
  idField: 'teacherId',
  showClass: true,
  fullFilter: true,
  emptyText: 'No teacher records found',
};

export const NON_TEACHING_STAFF_KIND: StaffKind = {
  store: 'non_teaching_staff',
  ftsStore: 'staff',
  searchPlaceholder: 'Search non-teaching staff…',
  count: (n) => staffCountLabel(n, 'staff'),
  filterTitle: 'Filter staff',
  addText: 'Add Staff',
  addPath: '/admin/staff/non-teaching-staff/new',
  viewPath: (id) => `/admin/staff/non-teaching-staff/${id}`,
  viewTooltip: 'Auto-generate report',
  nameHeading: 'name',
  idField: 'staffId',
  showClass: false,
  fullFilter: false,
  emptyText: 'No staff records found',
};

/** At most this many records are shown: one page of the local store. */
export const STAFF_PAGE_SIZE = 500;

/** The local read of a staff list: its store, full-text store, page, applied filter and search text. */
export function staffListRead(kind: StaffKind, applied: StaffFilter, search: string): LoadFromDBOptions {
  return {
    store: kind.store,
    ftsStore: kind.ftsStore,
    pageSize: STAFF_PAGE_SIZE,
    filters: kind.fullFilter ? teacherFilters(applied) : nonTeachingStaffFilters(applied),
    search,
  };
}
