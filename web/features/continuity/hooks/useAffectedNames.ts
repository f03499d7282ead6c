import { useMemo } from 'react';
import { isInActiveClass } from '@/core/format/activeClass';
import { useLoadFromDB } from '@/core/data/useLoadFromDB';
import type { Affected } from '../types';

type Rec = Record<string, unknown>;

export interface Choice {
  id: string;
  name: string;
  isTeacher?: boolean;
}

const text = (value: unknown) => (typeof value === 'string' ? value : '');
const sectionName = (s: Rec) => [text((s.class as Rec | undefined)?.name), text(s.section)].filter(Boolean).join(' ');
const personName = (p: Rec) => [text(p.firstName), text(p.lastName)].filter(Boolean).join(' ');

/**
 * The names of what an incident affects and the choices of the edit window: in local mode from the
 * classes and staff on this computer, otherwise the name lists the server sent.
 */
export function useAffectedNames(affected: Affected | null, local: boolean) {
  const sections = useLoadFromDB({ store: 'class_sections_with_details', pageSize: 500, enabled: local });
  const staff = useLoadFromDB({ store: 'staff', pageSize: 1000, enabled: local });
  return useMemo(() => {
    const classChoices: Choice[] = (sections.items as Rec[])
      .filter((s) => !s._deleted && isInActiveClass(s as Parameters<typeof isInActiveClass>[0]))
      .map((s) => ({ id: String(s.id), name: sectionName(s) }))
      .sort((a, b) => a.name.localeCompare(b.name));
    const staffChoices: Choice[] = (staff.items as Rec[])
      .filter((p) => !p._deleted && p.status !== 'DISAPPROVED')
      .map((p) => ({ id: String(p.id), name: personName(p), isTeacher: p.staffType === 'Teacher' }))
      .sort((a, b) => a.name.localeCompare(b.name));
    if (!affected) return { classNames: [], staffPeople: [], classChoices, staffChoices };
    if (!local) {
      return {
        classNames: affected.classSectionNames ?? [],
        staffPeople: (affected.staffPeople ?? []).map((p) => ({ ...p, isTeacher: false })),
        classChoices,
        staffChoices,
      };
    }
    const sectionById = new Map((sections.items as Rec[]).map((s) => [String(s.id), s]));
    const staffById = new Map((staff.items as Rec[]).map((p) => [String(p.id), p]));
    return {
      classNames: affected.classSections.map((id) => {
        const s = sectionById.get(id);
        return s ? sectionName(s) : 'A class not on this computer';
      }),
      staffPeople: affected.staff.map((id) => {
        const p = staffById.get(id);
        return {
          id,
          name: p ? personName(p) || 'Staff member' : 'Staff member',
          isTeacher: p?.staffType === 'Teacher',
        };
      }),
      classChoices,
      staffChoices,
    };
  }, [affected, local, sections.items, staff.items]);
}
