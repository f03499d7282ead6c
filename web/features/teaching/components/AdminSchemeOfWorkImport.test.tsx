// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { SchemeOfWork } from '../utils/schemeOfWork';

const data = vi.hoisted(() => ({
  subjects: [],
  classGrades: [],
  terms: [],
  activeScheme: null as SchemeOfWork | null,
  schemeError: null,
  resolvingScheme: false,
  openScheme: () => undefined,
  closeScheme: () => undefined,
  applyNationalTemplate: async () => ({ applied: false, weeksUpdated: 0 }),
  applyingTemplate: false,
  applyImport: vi.fn(async () => ({ applied: true, weeksUpdated: 1 })),
  applyingImport: false,
}));
const document = vi.hoisted(() => ({
  phase: 'review',
  fileName: 'scheme.xlsx',
  tables: [],
  tableIndex: 0,
  weeks: [{ weekNumber: 1, topics: [{ strand: null, title: 'Fractions' }] }],
  parseError: null,
  chooseDocument: () => undefined,
  chooseTable: () => undefined,
  updateStrand: () => undefined,
  removeStrand: () => undefined,
  reset: vi.fn(),
}));
vi.mock('../hooks/useSchemeOfWorkImport', () => ({ useSchemeOfWorkImport: () => data }));
vi.mock('../hooks/useSchemeDocument', () => ({ useSchemeDocument: () => document }));
vi.mock('@/core/ui/compact/kitHelpers', () => ({ useNotify: () => () => undefined }));
const { AdminSchemeOfWorkImport } = await import('./AdminSchemeOfWorkImport');

const SCHEME: SchemeOfWork = { id: 's1', classGrade: 1, status: 'DRAFT', term: { id: 'term', name: 'First Term' } };

afterEach(cleanup);

describe('the scheme import screen', () => {
  it('keeps a reviewed document until a scheme is open to take it', () => {
    data.activeScheme = null;
    const { rerender } = render(<AdminSchemeOfWorkImport />);
    const button = () => screen.getByRole('button', { name: 'Import 1 Topic' });
    expect(button().hasAttribute('disabled')).toBe(true);
    fireEvent.click(button());
    expect(data.applyImport).not.toHaveBeenCalled();
    expect(document.reset).not.toHaveBeenCalled();

    data.activeScheme = SCHEME;
    rerender(<AdminSchemeOfWorkImport />);
    expect(button().hasAttribute('disabled')).toBe(false);
  });
});
