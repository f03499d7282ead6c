import { useDraftSection } from '../hooks/useDraftSection';
import { admissionsFromDraft, type AdmissionsValue } from '../utils/draftMappings';
import { SaveDraftBar } from './SaveDraftBar';
import { CheckField, RichField } from './WebsiteFields';
import { EditorCard, WebsiteScreen } from './WebsiteScreen';

/** Academics and admissions: how the school teaches, and whether and how to apply. */
export function WebsiteAdmissions() {
  const { value, set, dirty, save, reset, busy, generation } = useDraftSection(admissionsFromDraft);
  const setAdmissions = (change: Partial<AdmissionsValue['admissions']>) =>
    set((old) => ({ ...old, admissions: { ...old.admissions, ...change } }));
  return (
    <WebsiteScreen
      title="Academics & admissions"
      lead="Your class levels, subjects and clubs are listed on the Academics page automatically."
      ready={value !== null}
    >
      {value && (
        <>
          <RichField
            key={`teaching-${generation}`}
            label="About our teaching"
            hint="Curriculum, approach, results - whatever you'd like parents to know."
            value={value.academicsHtml}
            onChange={(academicsHtml) => set('academicsHtml', academicsHtml)}
          />
          <EditorCard title="Admissions">
            <CheckField
              label="Take applications online"
              note="Applications arrive in Website → Inbox, and you get a notification."
              checked={value.admissions.isOpen}
              onChange={(isOpen) => setAdmissions({ isOpen })}
            />
            <CheckField
              label="Show the school fees table (from Settings → Fees)"
              checked={value.admissions.showFees}
              onChange={(showFees) => setAdmissions({ showFees })}
            />
            <RichField
              key={`process-${generation}`}
              label="How to apply"
              value={value.admissions.processHtml}
              onChange={(processHtml) => setAdmissions({ processHtml })}
            />
            <RichField
              key={`requirements-${generation}`}
              label="Requirements"
              hint="Documents, entrance exam, age limits…"
              value={value.admissions.requirementsHtml}
              onChange={(requirementsHtml) => setAdmissions({ requirementsHtml })}
            />
          </EditorCard>
          <SaveDraftBar dirty={dirty} busy={busy} onSave={() => void save()} onReset={reset} />
        </>
      )}
    </WebsiteScreen>
  );
}
