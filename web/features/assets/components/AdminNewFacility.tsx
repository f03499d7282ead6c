import { useState } from 'react';
import { useNavigate } from 'react-router-dom';
import { adminLinks } from '@/core/app/routes/roleLinks';
import { useSchoolIdForRole } from '@/core/app/session/useSchoolIdForRole';
import { useApolloClient } from '@apollo/client';
import { CREATE_FACILITY, type FacilityAnswers } from '../api/facilities';
import {
  EMPTY_FACILITY_FORM,
  newFacilityId,
  newFacilityInput,
  parseCapacity,
  storedFacility,
  type FacilityForm,
} from '../utils/facilityRules';
import { FacilityFields } from './FacilityFields';
import { FeatureTags } from './FeatureTags';
import { AssetSection, NewAssetPage, useNewAsset, type NewAssetTexts } from './NewAssetPage';

const TEXTS: NewAssetTexts = {
  title: 'Add a new facility',
  hint: 'Halls, labs, courts, rooms — anywhere bookable or trackable at the school.',
  offlineNotice: "You're offline — the facility will be saved locally and synced when you're back online.",
  createLabel: 'Create facility',
};

/** The full page for a new facility: details, features and pictures, saved online or kept offline. */
export function AdminNewFacility() {
  const navigate = useNavigate();
  const client = useApolloClient();
  const schoolId = useSchoolIdForRole('admin');
  const { save, images, setError, setSaving, page } = useNewAsset('facilities');
  const [form, setForm] = useState<FacilityForm>(EMPTY_FACILITY_FORM);
  const [features, setFeatures] = useState<string[]>([]);

  const create = async () => {
    setError('');
    if (!form.name.trim()) return setError('Facility name is required.');
    const capacity = parseCapacity(form.capacity);
    if (capacity.error) return setError(capacity.error);
    const input = newFacilityInput(form, schoolId, features, images);
    setSaving(true);
    const kept = await save<FacilityAnswers>({
      mutate: (withLinks) =>
        client.mutate({ mutation: CREATE_FACILITY, variables: { input: withLinks(input) }, errorPolicy: 'all' }),
      pickRecord: (data) => storedFacility(data?.createFacility),
      localRecord: { id: newFacilityId(), ...input },
      successMessage: `${String(input.name)} was added`,
    });
    setSaving(false);
    if (kept && typeof kept === 'object' && kept.id) navigate(adminLinks.facility(String(kept.id)));
    else setError('Could not create the facility.');
  };

  return (
    <NewAssetPage {...page} texts={TEXTS} onCreate={() => void create()}>
      <AssetSection title="Details">
        <FacilityFields form={form} onChange={setForm} withStatus />
      </AssetSection>
      <AssetSection title="Features">
        <FeatureTags features={features} onChange={setFeatures} />
      </AssetSection>
    </NewAssetPage>
  );
}
