import { useApolloClient } from '@apollo/client';
import { useCallback, useMemo, useState } from 'react';
import { useAppSelector } from '@/core/app/store/hooks';
import { errorText } from '@/core/data/errors';
import { useLoadFromDB } from '@/core/data/useLoadFromDB';
import { useEducationSystemLevels, useSessionTermOptions } from '@/features/structure';
import { APPLY_SCHEME_OF_WORK_IMPORT, type SchemeImportWeekInput } from '../api/schemeImport';
import { APPLY_NATIONAL_CURRICULUM_TEMPLATE, GET_OR_CREATE_SCHEME_OF_WORK } from '../api/schemeOfWork';
import type { SchemeOfWork, SchemeWeek } from '../utils/schemeOfWork';

export interface SchemeChoice {
  subject: string;
  classGrade: number;
  term: string;
}

export interface AppliedWeeks {
  applied: boolean;
  weeksUpdated: number;
  weeks?: SchemeWeek[];
}

const NOTHING: AppliedWeeks = { applied: false, weeksUpdated: 0 };

/**
 * The import screen's data: the subjects, class levels and this session's terms to choose from, the
 * scheme opened for them on the server, and the two ways of filling it (the national template and a
 * document's reviewed weeks). Failures of the two fills are thrown to the caller.
 */
export function useSchemeOfWorkImport() {
  const client = useApolloClient();
  const schoolId = useAppSelector((state) => String((state.school.school as { id?: unknown } | null)?.id ?? ''));
  const subjectRows = useLoadFromDB<{ id: string; name?: string | null }>({
    store: 'subjects',
    pageSize: 500,
    enabled: Boolean(schoolId),
  });
  const { classNames } = useEducationSystemLevels();
  const sessions = useSessionTermOptions();
  const [activeScheme, setActiveScheme] = useState<SchemeOfWork | null>(null);
  const [schemeError, setSchemeError] = useState<string | null>(null);
  const [resolvingScheme, setResolvingScheme] = useState(false);
  const [applyingTemplate, setApplyingTemplate] = useState(false);
  const [applyingImport, setApplyingImport] = useState(false);
  const schemeId = activeScheme?.id ?? null;

  const subjects = useMemo(() => subjectRows.items.map((s) => ({ id: s.id, name: s.name ?? '' })), [subjectRows.items]);
  const classGrades = useMemo(() => classNames.map((name, classGrade) => ({ classGrade, name })), [classNames]);
  const terms = sessions.currentSessionId ? sessions.termsOf(sessions.currentSessionId) : [];

  const openScheme = useCallback(
    async (choice: SchemeChoice) => {
      setSchemeError(null);
      setResolvingScheme(true);
      try {
        const { data } = await client.mutate({ mutation: GET_OR_CREATE_SCHEME_OF_WORK, variables: { input: choice } });
        setActiveScheme(data?.getOrCreateSchemeOfWork ?? null);
      } catch (error) {
        setSchemeError(errorText(error, 'Could not open this scheme of work.'));
      } finally {
        setResolvingScheme(false);
      }
    },
    [client],
  );

  const closeScheme = useCallback(() => {
    setActiveScheme(null);
    setSchemeError(null);
  }, []);

  const applyNationalTemplate = useCallback(async (): Promise<AppliedWeeks> => {
    if (!schemeId) return NOTHING;
    setApplyingTemplate(true);
    try {
      const { data } = await client.mutate({
        mutation: APPLY_NATIONAL_CURRICULUM_TEMPLATE,
        variables: { schemeOfWorkId: schemeId },
      });
      const count = data?.applyNationalCurriculumTemplate?.length ?? 0;
      return { applied: count > 0, weeksUpdated: count };
    } finally {
      setApplyingTemplate(false);
    }
  }, [client, schemeId]);

  const applyImport = useCallback(
    async (weeks: SchemeImportWeekInput[]): Promise<AppliedWeeks> => {
      if (!schemeId) return NOTHING;
      setApplyingImport(true);
      try {
        const { data } = await client.mutate({
          mutation: APPLY_SCHEME_OF_WORK_IMPORT,
          variables: { input: { schemeOfWorkId: schemeId, weeks } },
        });
        const written = data?.applySchemeOfWorkImport ?? [];
        return { applied: written.length > 0, weeksUpdated: written.length, weeks: written };
      } finally {
        setApplyingImport(false);
      }
    },
    [client, schemeId],
  );

  return {
    subjects,
    classGrades,
    terms,
    activeScheme,
    schemeError,
    resolvingScheme,
    openScheme,
    closeScheme,
    applyNationalTemplate,
    applyingTemplate,
    applyImport,
    applyingImport,
  };
}
