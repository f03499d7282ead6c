import {
  mdiBookOpenPageVariantOutline,
  mdiCallSplit,
  mdiChartLine,
  mdiClipboardCheckOutline,
  mdiFileImportOutline,
  mdiNoteTextOutline,
  mdiSchoolOutline,
} from '@mdi/js';
import { useNavigate } from 'react-router-dom';
import { SplitScreen } from '@/core/app/frames/SplitScreen';
import { adminLinks } from '@/core/app/routes/roleLinks';
import { isCurriculumTabActive } from '../utils/schemeReview';

/** The tabs in order: name, icon, path segment (null for the library, the section's index) and link. */
const TABS: ReadonlyArray<readonly [string, string, string | null, () => string]> = [
  ['Curriculum Library', mdiBookOpenPageVariantOutline, null, adminLinks.curriculumLibrary],
  ['Scheme of Work Review', mdiClipboardCheckOutline, 'scheme-of-work-review', adminLinks.schemeOfWorkReview],
  ['Scheme of Work Conflicts', mdiCallSplit, 'scheme-of-work-conflicts', adminLinks.schemeOfWorkConflicts],
  ['Import Scheme of Work', mdiFileImportOutline, 'scheme-of-work-import', adminLinks.schemeOfWorkImport],
  ['Lesson Notes', mdiNoteTextOutline, 'lesson-notes', adminLinks.lessonNotes],
  ['Teaching Quality', mdiChartLine, 'quality', adminLinks.teachingQuality],
  ['Learning Centre', mdiSchoolOutline, 'learning-content', adminLinks.learningContent],
];

/** The administrator's curriculum section: the library, scheme-of-work review and conflicts, lesson notes and more. */
export function AdminCurriculum() {
  const navigate = useNavigate();
  return (
    <SplitScreen
      header="Curriculum Management"
      navs={TABS.map(([name, path, segment, link]) => ({
        name,
        path,
        onClick: () => navigate(link()),
        isActive: (pathname: string) => isCurriculumTabActive(segment, pathname),
      }))}
    />
  );
}
