import { useMutation } from '@apollo/client';
import { useState } from 'react';
import { PROFILE_SETUP } from '../signupDocuments';
import { useStepSave, type StepProps } from '../useStepSave';
import { isSetupFlagSet } from '../wizardSteps';
import { TextField } from './fields';
import { SaveButtons } from './SaveButtons';
import { StepCard } from './StepCard';

export interface SchoolProfile {
  description: string;
  motto: string;
  website: string;
  contactEmail: string;
  establishedYear?: number | null;
}

const EMPTY: SchoolProfile = { description: '', motto: '', website: '', contactEmail: '', establishedYear: undefined };

/** Step 6: the school's public profile; every field is optional. */
export function Profile(props: StepProps) {
  const { run, saving, progress, school } = useStepSave(props, 'profile setup progress');
  const [save] = useMutation(PROFILE_SETUP);
  const [profile, setProfile] = useState<SchoolProfile>(() =>
    school.profile && typeof school.profile === 'object' ? (structuredClone(school.profile) as SchoolProfile) : EMPTY,
  );
  const set = (field: keyof SchoolProfile) => (value: string) =>
    setProfile((current) => ({ ...current, [field]: value }));

  const onSave = () =>
    void run(async () => {
      const { data } = await save({ variables: { input: { id: school.id, profile } } });
      return data?.profileSetup;
    });

  return (
    <StepCard
      heading="Tell Us About Your School"
      saving={saving}
      progress={progress}
      checklist={[
        {
          text: 'A short description, motto, and contact details for your school profile.',
          isValid: isSetupFlagSet(school, 'profileCompleted'),
        },
        { text: "Every field here is optional — skip if you're not ready." },
      ]}
    >
      <TextField
        label="School description"
        value={profile.description ?? ''}
        onChange={set('description')}
        placeholder="A short description of your school"
      />
      <TextField
        label="School motto"
        value={profile.motto ?? ''}
        onChange={set('motto')}
        placeholder="e.g. Knowledge is Power"
      />
      <TextField
        label="Website"
        type="url"
        value={profile.website ?? ''}
        onChange={set('website')}
        placeholder="e.g. https://www.greenfield-academy.edu.ng"
      />
      <TextField
        label="Contact email"
        type="email"
        value={profile.contactEmail ?? ''}
        onChange={set('contactEmail')}
        placeholder="e.g. info@greenfield-academy.edu.ng"
      />
      <TextField
        label="Year established"
        type="number"
        value={profile.establishedYear == null ? '' : String(profile.establishedYear)}
        onChange={(typed) =>
          setProfile((current) => ({
            ...current,
            establishedYear: typed === '' || !Number.isFinite(Number(typed)) ? undefined : Number(typed),
          }))
        }
        placeholder="e.g. 1999"
      />
      <SaveButtons onSave={onSave} skipText="Skip — fill this in later" />
    </StepCard>
  );
}
